#version 150 core

// The shadow map takes nothing but depth.
void main()
{
}
