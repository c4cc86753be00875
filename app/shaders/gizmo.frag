#version 150

in vec3 v_position;
in vec3 v_normal;
flat in float v_centreDistance;

uniform vec4 color;
// Fades out what lies behind the gizmo's centre, over this depth.
uniform bool showHalf;
uniform float u_fadeDepth;

out vec4 fragColor;

void main()
{
    float alpha = color.a;
    if (showHalf)
        alpha = clamp((v_centreDistance + u_fadeDepth - length(v_position)) / u_fadeDepth, 0.0, 1.0);
    // What has faded out must not hide the other rings.
    if (alpha <= 0.0)
        discard;

    // Slightly darker towards the outline, so that a handle reads as a solid.
    float facing = abs(dot(normalize(v_normal), normalize(v_position)));
    fragColor = vec4(color.rgb * mix(0.65, 1.0, facing), alpha);
}
