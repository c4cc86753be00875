#version 150 core

// The shape of a particle emitter, in one flat colour.

uniform vec4 color = vec4(1.0);

out vec4 fragColor;

void main()
{
    fragColor = color;
}
