/*
 * Rewrites, in place, the file paths that an open scene holds. relocateScene cleans both folder
 * names once, then walks the sky, the node tree, the meshes, the particle systems and the effects,
 * handing what it finds to a Relocation, which puts the paths through relocatePath. A material's
 * shared properties are left alone unless one of its paths really moves.
 */
#include "io/scenerelocation.h"

#include "animation/animation.h"
#include "animation/skeletalanimation.h"
#include "core/files.h"
#include "graphics/texture2d.h"
#include "io/scenedocument.h"
#include "materials/custommaterial.h"
#include "postprocesses/postprocesschain.h"
#include "scenegraph/meshnode.h"
#include "scenegraph/particlesystemnode.h"
#include "scenegraph/scene.h"

#include <QDir>

#include <algorithm>

using namespace ovra;

namespace {

struct Relocation
{
    QString oldFolder;
    QString newFolder;

    void follow(QString& path) const { path = relocatePath(path, oldFolder, newFolder); }

    void follow(const Texture2DPtr& texture) const
    {
        if (texture)
            follow(texture->source);
    }

    // Tries the move without writing it: a path that relocatePath leaves alone compares equal, so
    // a difference means the property has to change.
    bool moves(const Property& property) const
    {
        if (property.type != PropertyType::Texture)
            return false;
        const QString& path = static_cast<const TextureProperty&>(property).value;
        return relocatePath(path, oldFolder, newFolder) != path;
    }

    /// Returns whether it is a texture's path.
    bool follow(Property& property) const
    {
        if (property.type != PropertyType::Texture)
            return false;
        follow(static_cast<TextureProperty&>(property).value);
        return true;
    }

    // Recurses from the root, since a node of any type can carry animations, while the scene's
    // lists hold just meshes and particle systems.
    void followClips(const SceneNode& node) const
    {
        for (const AnimationPtr& animation : node.getAnimations()) {
            if (animation->hasSkeletalAnimation())
                follow(animation->getSkeletalAnimation()->source);
        }
        for (const SceneNodePtr& child : node.getChildren())
            followClips(*child);
    }

    void follow(MeshNode& node) const
    {
        follow(node.meshPath);
        const CustomMaterialPtr material = node.getMaterial().dynamicCast<CustomMaterial>();
        if (!material)
            return;
        // Most materials name no file of the world, and so go on sharing their definition's
        // properties.
        const PropertyList present = material->sharedProperties();
        if (std::any_of(present.cbegin(), present.cend(),
                        [&](const PropertyPtr& property) { return moves(*property); })) {
            // getProperties is put off until here, since it ends the sharing, and what is changed
            // then belongs to this material.
            for (const PropertyPtr& property : material->getProperties())
                follow(*property);
        }
    }

    void follow(PostProcess& effect) const
    {
        for (const PropertyPtr& property : effect.getProperties()) {
            // The effect is handed its changed property, so that it takes up the new path.
            if (follow(*property))
                effect.setProperty(property.data());
        }
    }
};

} // namespace

void relocateScene(const ScenePtr& scene, const PostProcessChainPtr& chain,
                   const QString& oldFolder, const QString& newFolder)
{
    // Cleaned so that spelling doesn't hide a match: "/worlds/a/" and "/worlds/b/../a" both become
    // "/worlds/a".
    const Relocation relocation{QDir::cleanPath(oldFolder), QDir::cleanPath(newFolder)};

    for (const auto& face : skyBoxFaces(*scene))
        relocation.follow(*face.second);
    relocation.follow(scene->skyTexture);
    relocation.followClips(*scene->rootNode);
    for (const MeshNodePtr& node : qAsConst(scene->meshes))
        relocation.follow(*node);
    for (const ParticleSystemNodePtr& node : qAsConst(scene->particleSystems))
        relocation.follow(node->texture);

    if (chain) {
        for (const PostProcessPtr& effect : chain->getPostProcesses())
            relocation.follow(*effect);
    }
}
