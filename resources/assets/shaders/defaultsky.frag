#version 150

in vec3 v_direction;

uniform samplerCube skybox;
uniform bool useTexture;
uniform vec4 color;

out vec4 fragColor;

void main()
{
    if (useTexture)
        fragColor = texture(skybox, v_direction);
    else
        fragColor = color;
}
