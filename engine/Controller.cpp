/*
 * SetTarget stores the node, then calls the hook; the defaults do nothing.
 */
#include "engine/Controller.h"

namespace Engine {

void Controller::SetTarget(Node* node)
{
    target_ = node;
    OnTargetChanged(node);
}

void Controller::OnTargetChanged(Node*)
{
}

void Controller::Update(float)
{
}

} // namespace Engine
