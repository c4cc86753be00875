/*
 * Gives the engine's classes names and shared-pointer aliases without their definitions. A
 * QSharedPointer to such an incomplete type can be held, copied and destroyed, because the way to
 * delete the object is stored when the pointer is first made; creating an object or calling its
 * members needs the class's full definition. Objects that hold each other through these aliases
 * keep each other alive, so one direction of such a link has to be weak or plain.
 */
#pragma once

// The engine's shared types, declared ahead so that headers need not include each other.

#include <QList>
#include <QSharedPointer>
#include <QVector>

// Qt's class lives in the global namespace; declared inside ovra, it would be a different type.
// Moving to another GL version means changing this line and the alias together.
class QOpenGLFunctions_3_2_Core;

namespace ovra {

using GlFunctions = QOpenGLFunctions_3_2_Core;

class Animation;
class Bone;
class CameraNode;
class CustomMaterial;
class DefaultSkyMaterial;
class Font;
class LightNode;
class Material;
class Mesh;
class MeshNode;
class ParticleSystemNode;
class PostProcess;
class PostProcessChain;
class Property;
class RenderDevice;
class RenderTarget;
class Scene;
class SceneNode;
class SceneRenderer;
class Shader;
class ShaderProgram;
class SkeletalAnimation;
class Skeleton;
class SpriteRenderer;
class Texture2D;
class VertexBuffer;
class ViewerNode;

using AnimationPtr = QSharedPointer<Animation>;
using BonePtr = QSharedPointer<Bone>;
using CameraNodePtr = QSharedPointer<CameraNode>;
using CustomMaterialPtr = QSharedPointer<CustomMaterial>;
using DefaultSkyMaterialPtr = QSharedPointer<DefaultSkyMaterial>;
using FontPtr = QSharedPointer<Font>;
using LightNodePtr = QSharedPointer<LightNode>;
using MaterialPtr = QSharedPointer<Material>;
using MeshPtr = QSharedPointer<Mesh>;
using MeshNodePtr = QSharedPointer<MeshNode>;
using ParticleSystemNodePtr = QSharedPointer<ParticleSystemNode>;
using PostProcessPtr = QSharedPointer<PostProcess>;
using PostProcessChainPtr = QSharedPointer<PostProcessChain>;
using PropertyPtr = QSharedPointer<Property>;
using RenderDevicePtr = QSharedPointer<RenderDevice>;
using RenderTargetPtr = QSharedPointer<RenderTarget>;
using ScenePtr = QSharedPointer<Scene>;
using SceneNodePtr = QSharedPointer<SceneNode>;
using SceneRendererPtr = QSharedPointer<SceneRenderer>;
using ShaderPtr = QSharedPointer<Shader>;
using ShaderProgramPtr = QSharedPointer<ShaderProgram>;
using SkeletalAnimationPtr = QSharedPointer<SkeletalAnimation>;
using SkeletonPtr = QSharedPointer<Skeleton>;
using SpriteRendererPtr = QSharedPointer<SpriteRenderer>;
using Texture2DPtr = QSharedPointer<Texture2D>;
using VertexBufferPtr = QSharedPointer<VertexBuffer>;
using ViewerNodePtr = QSharedPointer<ViewerNode>;

/// A vector, as a list would allocate each of its pointers apart: a world has a dozen for each
/// material.
using PropertyList = QVector<PropertyPtr>;

} // namespace ovra
