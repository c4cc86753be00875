// Moves vertices with the bones of their skeleton.

const int MAX_BONES = 100;

in vec4 a_boneIndices;
in vec4 a_boneWeights;

uniform mat4 u_bones[MAX_BONES];
uniform int u_boneCount;

// The blend of the vertex's bones. Bones that the array doesn't hold are left out, the weights of
// the rest are made to add up to 1, and a vertex that has none stays where it is.
mat4 skinMatrix()
{
    float boneCount = float(min(u_boneCount, MAX_BONES));
    vec4 held = vec4(lessThan(a_boneIndices, vec4(boneCount)));
    vec4 weights = max(a_boneWeights, 0.0) * held;
    float total = dot(weights, vec4(1.0));
    if (total <= 0.0)
        return mat4(1.0);

    weights /= total;
    ivec4 bones = ivec4(max(a_boneIndices, 0.0) * held);
    return u_bones[bones.x] * weights.x + u_bones[bones.y] * weights.y
           + u_bones[bones.z] * weights.z + u_bones[bones.w] * weights.w;
}
