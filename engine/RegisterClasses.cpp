/*
 * Registers the core layer's classes first, then the engine's node, group, transformation group,
 * sprite, sprite animation and text classes through their own Register calls.
 */
#include "engine/RegisterClasses.h"

#include "core/ClassRegistry.h"
#include "engine/Group.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteAnimation.h"
#include "engine/Text.h"
#include "engine/TransformationGroup.h"

namespace Engine {

void RegisterClasses()
{
    Core::RegisterClasses();
    Node::Register();
    Group::Register();
    TransformationGroup::Register();
    Sprite::Register();
    SpriteAnimation::Register();
    Text::Register();
}

} // namespace Engine
