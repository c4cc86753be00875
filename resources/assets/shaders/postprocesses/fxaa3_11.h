// Fast approximate antialiasing, in GLSL: the method of FXAA 3.11 at its quality preset 39.
//
// A pixel whose neighbours differ enough in luma lies on an edge. The edge is followed both ways
// to the ends of its stair step, and the pixel is blended with its neighbour across the edge: the
// more, the nearer it is to the end at which the step turns into its row.
//
// The image has its luma in alpha, and is filtered linearly.

// The strides, in pixels, with which the ends of an edge are searched for.
const int FXAA_STRIDE_COUNT = 12;
const float FXAA_STRIDES[FXAA_STRIDE_COUNT] = float[](1.0, 1.0, 1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 2.0, 4.0, 8.0);

float lumaBeside(sampler2D image, ivec2 pixel, int right, int up)
{
    return texelFetch(image, clamp(pixel + ivec2(right, up), ivec2(0), textureSize(image, 0) - 1), 0).a;
}

// Walks from a point on an edge in both directions, until the luma there strays from the edge's by
// the tolerance. Gives the two distances in pixels, and by how much the luma strayed at each.
void findEdgeEnds(sampler2D image, vec2 start, vec2 along, float edgeLuma, float tolerance,
                  out vec2 distances, out vec2 strays)
{
    distances = vec2(FXAA_STRIDES[0]);
    strays = vec2(0.0);
    vec2 walking = vec2(1.0);
    for (int i = 1; i < FXAA_STRIDE_COUNT && walking != vec2(0.0); ++i) {
        vec2 lumas = vec2(textureLod(image, start - along * distances.x, 0.0).a,
                          textureLod(image, start + along * distances.y, 0.0).a);
        strays = lumas - edgeLuma;
        walking = vec2(lessThan(abs(strays), vec2(tolerance)));
        distances += walking * FXAA_STRIDES[i];
    }
}

// The smoothed colour of a pixel on an edge. All others are discarded.
vec3 antialias(sampler2D image, vec2 texCoord, vec2 pixelSize, float subpixelRemoval,
               float edgeThreshold, float minEdgeThreshold)
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    float luma = texelFetch(image, pixel, 0).a;
    float left = lumaBeside(image, pixel, -1, 0);
    float right = lumaBeside(image, pixel, 1, 0);
    float below = lumaBeside(image, pixel, 0, -1);
    float above = lumaBeside(image, pixel, 0, 1);

    float brightest = max(luma, max(max(left, right), max(below, above)));
    float contrast = brightest - min(luma, min(min(left, right), min(below, above)));
    if (contrast < max(minEdgeThreshold, brightest * edgeThreshold))
        discard;

    float belowLeft = lumaBeside(image, pixel, -1, -1);
    float belowRight = lumaBeside(image, pixel, 1, -1);
    float aboveLeft = lumaBeside(image, pixel, -1, 1);
    float aboveRight = lumaBeside(image, pixel, 1, 1);

    // The edge runs across the axis along which the luma bends more.
    float bendUp = abs(belowLeft + aboveLeft - 2.0 * left) + 2.0 * abs(below + above - 2.0 * luma)
                   + abs(belowRight + aboveRight - 2.0 * right);
    float bendRight = abs(belowLeft + belowRight - 2.0 * below) + 2.0 * abs(left + right - 2.0 * luma)
                      + abs(aboveLeft + aboveRight - 2.0 * above);
    bool horizontal = bendUp >= bendRight;
    vec2 along = horizontal ? vec2(pixelSize.x, 0.0) : vec2(0.0, pixelSize.y);

    // It lies on the side of the neighbour that differs more.
    vec2 sides = horizontal ? vec2(below, above) : vec2(left, right);
    bool onLowSide = abs(sides.x - luma) >= abs(sides.y - luma);
    float neighbour = onLowSide ? sides.x : sides.y;
    vec2 across = (pixelSize - along) * (onLowSide ? -1.0 : 1.0);

    float edgeLuma = (luma + neighbour) / 2.0;
    vec2 distances;
    vec2 strays;
    findEdgeEnds(image, texCoord + across / 2.0, along, edgeLuma, abs(neighbour - luma) / 4.0,
                 distances, strays);

    float nearerStray = distances.x < distances.y ? strays.x : strays.y;
    bool stepsIntoThisRow = (nearerStray < 0.0) != (luma < edgeLuma);
    float edgeShift = stepsIntoThisRow ? 0.5 - min(distances.x, distances.y) / (distances.x + distances.y) : 0.0;

    // A detail smaller than a pixel has no edge to follow. It shows by standing out all around.
    float around = (2.0 * (left + right + below + above) + belowLeft + belowRight + aboveLeft + aboveRight) / 12.0;
    float standsOut = smoothstep(0.0, 1.0, abs(around - luma) / contrast);
    float subpixelShift = standsOut * standsOut * subpixelRemoval;

    return textureLod(image, texCoord + across * max(edgeShift, subpixelShift), 0.0).rgb;
}
