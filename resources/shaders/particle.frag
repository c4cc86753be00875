#version 150

in vec2 v_texCoord;

uniform sampler2D pTex;
uniform bool useTexture;

out vec4 fragColor;

void main()
{
    fragColor = useTexture ? texture(pTex, v_texCoord) : vec4(1.0);
}
