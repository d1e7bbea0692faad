#pragma once

#include "core/Object.h"

namespace Engine {

class Node;

// Something that drives a node each frame. The engine defines no concrete
// controller: it only runs, clones and drops them with their node.
class Controller : public Core::Object
{
public:
    // Stores the target, then tells the controller.
    void SetTarget(Node* node);
    Node* GetTarget() const { return target_; }

    virtual void OnTargetChanged(Node* node);
    virtual void Update(float dt);

private:
    Node* target_ = nullptr;
};

} // namespace Engine
