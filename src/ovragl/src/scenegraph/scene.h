#pragma once

#include "core/types.h"
#include "render/renderlist.h"

#include <QColor>

namespace ovra {

struct RayHit
{
    SceneNodePtr hitNode;
    /// In world space.
    QVector3D hitPoint;
    float distanceFromStartSqrd = 0;
};

/// A world: its node tree, camera, sky, ambient light and fog, and the render lists of its frame.
/// It is made and used on one thread, with that thread's OpenGL context current.
class Scene : public QEnableSharedFromThis<Scene>
{
public:
    static ScenePtr create();
    ~Scene();
    Q_DISABLE_COPY_MOVE(Scene)

    void setCamera(const CameraNodePtr& newCamera) { camera = newCamera; }

    /// A cube map, or null to show the sky's colour.
    void setSkyTexture(const Texture2DPtr& texture);
    void clearSkyTexture() { setSkyTexture({}); }
    /// Makes the sky's texture from the six skyBox paths. With none readable the colour shows.
    void loadSkyBox();
    QString getSkyTexturePath() const;
    void setSkyColor(const QColor& color);
    void setAmbientColor(const QColor& color) { ambientColor = color; }
    void setOutlineWidth(int width) { outlineWidth = width; }
    void setOutlineColor(const QColor& color) { outlineColor = color; }

    /// Updates the nodes and the camera, and fills the render lists afresh with the meshes,
    /// particles and sky. What else is to be drawn in the frame is added after it. The renderer
    /// empties them, and so does removing a node its own item.
    void update(float dt);
    void clearRenderLists();
    void updateSceneAnimation(float time);
    /// How many particles each emitter may spawn in this update: an equal share of the room that is
    /// left.
    size_t getParticleAllowance() const { return particleAllowance; }

    /// Appends, unsorted, a hit for every front face of a pickable mesh node that the segment
    /// crosses, hidden nodes included. The nodes are taken where the last update left them.
    void rayCast(const QVector3D& segmentStart, const QVector3D& segmentEnd,
                 QList<RayHit>& hits) const;

    /// Lets go of everything. The scene must not be used afterwards.
    void cleanup();

    SceneNodePtr rootNode;
    /// Not part of the tree.
    CameraNodePtr camera;

    // The tree's nodes by type, in the order they came. The scene keeps these current.
    QList<LightNodePtr> lights;
    QList<MeshNodePtr> meshes;
    QList<ParticleSystemNodePtr> particleSystems;
    QList<ViewerNodePtr> viewers;
    /// Where the headset's view starts from while the world plays.
    ViewerNodePtr activeViewer;

    MeshPtr skyMesh;
    DefaultSkyMaterialPtr skyMaterial;
    Texture2DPtr skyTexture;
    QColor skyColor = Qt::white;
    // The image files of the sky's faces.
    QString skyBoxFront, skyBoxBack, skyBoxTop, skyBoxBottom, skyBoxLeft, skyBoxRight;

    QColor ambientColor{64, 64, 64};
    bool shadowEnabled = true;

    QColor fogColor{250, 250, 250};
    float fogStart = 100;
    float fogEnd = 180;
    bool fogEnabled = true;

    // The outline around the selected node; the width is in pixels.
    int outlineWidth = 1;
    QColor outlineColor;

    RenderList geometryRenderList;
    RenderList shadowRenderList;

private:
    friend class SceneNode;

    Scene();

    // Each handles one node; SceneNode walks the subtree.
    void addNode(const SceneNodePtr& node);
    void removeNode(const SceneNodePtr& node);
    void shareOutParticles();

    RenderItem skyRenderItem;
    size_t particleAllowance;
};

} // namespace ovra
