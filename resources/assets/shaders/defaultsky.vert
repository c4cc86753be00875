#version 150

in vec3 a_pos;

uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;

out vec3 v_direction;

void main()
{
    v_direction = normalize(a_pos);
    gl_Position = u_projMatrix * (u_viewMatrix * vec4(a_pos * 1000.0, 1.0));
    // Just short of the far plane, behind everything else.
    gl_Position.z = gl_Position.w - 0.1;
}
