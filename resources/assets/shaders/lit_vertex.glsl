// What every vertex shader hands to the lighting model.

in vec3 a_pos;
in vec2 a_texCoord;
in vec3 a_normal;
in vec3 a_tangent;

uniform mat4 u_worldMatrix;
uniform mat4 u_viewMatrix;
uniform mat4 u_projMatrix;
uniform mat3 u_normalMatrix;
uniform mat4 u_lightSpaceMatrix;

out vec3 v_worldPos;
out vec2 v_texCoord;
out vec3 v_normal;
out vec3 v_tangent;
out mat3 v_tangentToWorld;
out vec4 v_lightSpacePos;

// A mesh without texture coordinates has no tangents, and they must not turn into not-a-number.
vec3 unitOrZero(vec3 v)
{
    return v * inversesqrt(max(dot(v, v), 1e-30));
}

void emitVertex(vec4 position, vec3 normal, vec2 texCoord)
{
    vec4 worldPos = u_worldMatrix * position;
    gl_Position = u_projMatrix * (u_viewMatrix * worldPos);

    v_worldPos = worldPos.xyz;
    v_texCoord = texCoord;
    v_normal = unitOrZero(u_normalMatrix * normal);
    v_tangent = unitOrZero(u_normalMatrix * a_tangent);
    v_tangentToWorld = mat3(v_tangent, cross(v_tangent, v_normal), v_normal);
    v_lightSpacePos = u_lightSpaceMatrix * worldPos;
}
