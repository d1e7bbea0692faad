#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"

#include <vector>

namespace Kelvane {

// The component manager of a game object: counted references, empty when
// made; destroying it lets them go.
class KelComponentManager : public Core::Object
{
    KEL_UNREGISTERED_CLASS(KelComponentManager)

public:
    const std::vector<Core::SmartPointer<Core::Object>>& GetComponents() const { return components_; }

private:
    std::vector<Core::SmartPointer<Core::Object>> components_;
};

} // namespace Kelvane
