#version 150

in vec3 a_pos;
in vec2 a_texCoord;

uniform mat4 u_worldMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;

out vec2 v_texCoord;

void main()
{
    // Only the node's position counts, so the quad faces the camera, neither turned nor scaled.
    vec4 centre = u_viewMatrix * u_worldMatrix[3];
    v_texCoord = a_texCoord;
    gl_Position = u_projMatrix * (centre + vec4(a_pos, 0.0));
}
