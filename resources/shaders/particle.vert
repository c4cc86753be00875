#version 150

// The corners arrive in world space, already turned towards the camera.
in vec3 a_pos;
in vec2 a_texCoord;

uniform mat4 projectionMatrix;
uniform mat4 modelViewMatrix;

out vec2 v_texCoord;

void main()
{
    v_texCoord = a_texCoord;
    gl_Position = projectionMatrix * (modelViewMatrix * vec4(a_pos, 1.0));
}
