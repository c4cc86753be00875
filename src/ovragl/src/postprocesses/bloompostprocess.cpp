/*
 * Turns the bright parts of the input into a glow and draws both into the output. The threshold
 * pass fills one of two small textures, the blur passes go back and forth between them, and the
 * last pass combines them with the full-size input. The blur must therefore come before the glow
 * is added.
 */
#include "postprocesses/bloompostprocess.h"

#include "animation/property.h"
#include "graphics/shaderprogram.h"
#include "graphics/texture2d.h"
#include "postprocesses/postprocesschain.h"

namespace ovra {

namespace {

/// The glow is worked out at this fraction of the scene's width and height.
constexpr int glowDivisor = 16;
// A round is two passes, so the blur takes 22 draws.
constexpr int blurRounds = 11;

// The shader receives these as 0 and 1, so their order matters.
enum BlurMode { Horizontal, Vertical };

} // namespace

BloomPostProcess::BloomPostProcess() : PostProcess("bloom", "Bloom") {}

void BloomPostProcess::process(PostProcessContext* context)
{
    const int width = context->inputTexture->getWidth();
    const int height = context->inputTexture->getHeight();
    // An input of 1920 x 1080 gives 120 x 67. A side under 16 pixels would divide to 0, so it is
    // raised to 1.
    for (const Texture2DPtr& texture : {hBlurTexture, vBlurTexture})
        texture->resize(std::max(width / glowDivisor, 1), std::max(height / glowDivisor, 1));

    blurBrightAreas(context);
    addGlow(context);
}

void BloomPostProcess::blurBrightAreas(PostProcessContext* context)
{
    thresholdProgram->use();
    thresholdProgram->set("threshold", threshold);
    context->chain->blit(context->inputTexture, vBlurTexture, thresholdProgram.data());

    blurProgram->use();
    // A pass must not read the texture it draws into, hence the two. Each round starts and ends in
    // vBlurTexture, which is why the threshold pass draws there.
    for (int round = 0; round < blurRounds; ++round) {
        blurProgram->set("u_blurMode", int(Horizontal));
        context->chain->blit(vBlurTexture, hBlurTexture, blurProgram.data());
        blurProgram->set("u_blurMode", int(Vertical));
        context->chain->blit(hBlurTexture, vBlurTexture, blurProgram.data());
    }
}

void BloomPostProcess::addGlow(PostProcessContext* context)
{
    combineProgram->use();
    // Unit 0 is left to the input, which blit binds.
    hBlurTexture->bind(1);
    combineProgram->set("u_hBlurTexture", 1);
    vBlurTexture->bind(2);
    combineProgram->set("u_vBlurTexture", 2);
    combineProgram->set("u_bloomStrength", bloomIntensity);

    // Sent on every call, since a uniform keeps its last value after the dirt texture is removed.
    combineProgram->set("u_useDirt", int(!dirtTexture.isNull()));
    if (dirtTexture) {
        dirtTexture->bind(3);
        combineProgram->set("u_dirtTexture", 3);
        combineProgram->set("u_dirtStrength", dirtIntensity);
    }

    context->chain->blit(context->inputTexture, context->outputTexture, combineProgram.data());
}

PropertyList BloomPostProcess::getProperties() const
{
    return {
        makeSetting("Threshold", "threshold", threshold, 0, 1),
        makeSetting("Bloom Intensity", "bloom_intensity", bloomIntensity, 0, 1),
        makeProperty<TextureProperty>("Dirty Lens", "dirty_lens",
                                      dirtTexture ? dirtTexture->source : QString()),
        makeSetting("Dirt Intensity", "dirt_intensity", dirtIntensity, 0, 5),
    };
}

void BloomPostProcess::setProperty(const Property* property)
{
    // An empty "dirty_lens" path, which getProperties gives when there is no texture, clears the
    // dirt.
    const QVariant value = property->getValue();
    if (property->name == "threshold")
        threshold = value.toFloat();
    else if (property->name == "bloom_intensity")
        bloomIntensity = value.toFloat();
    else if (property->name == "dirt_intensity")
        dirtIntensity = value.toFloat();
    else if (property->name == "dirty_lens")
        dirtTexture = value.toString().isEmpty() ? nullptr : Texture2D::load(value.toString());
}

} // namespace ovra
