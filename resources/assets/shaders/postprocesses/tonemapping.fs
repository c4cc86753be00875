#version 150 core

// Puts each pixel's luma into its alpha, where the antialiasing pass reads it.

in vec2 v_texCoord;
out vec4 fragColor;

uniform sampler2D u_screenTex;

void main()
{
    vec3 color = texelFetch(u_screenTex, ivec2(gl_FragCoord.xy), 0).rgb;
    fragColor = vec4(color, dot(color, vec3(0.299, 0.587, 0.114)));
}
