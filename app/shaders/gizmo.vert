#version 150

in vec3 a_pos;
in vec3 a_normal;

uniform mat4 u_worldMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;

// All in the eye's space.
out vec3 v_position;
out vec3 v_normal;
flat out float v_centreDistance;

void main()
{
    mat4 toEye = u_viewMatrix * u_worldMatrix;
    v_position = (toEye * vec4(a_pos, 1.0)).xyz;
    v_normal = mat3(toEye) * a_normal;
    v_centreDistance = length(toEye[3].xyz);
    gl_Position = u_projMatrix * vec4(v_position, 1.0);
}
