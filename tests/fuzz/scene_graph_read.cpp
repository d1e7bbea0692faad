// Reads scene-graph nodes from arbitrary bytes, as saved games and peers'
// object data are read, then updates, traverses, copies and writes whatever
// was accepted, so that a tree the readers let through cannot crash or hang
// the frame either.
#include "core/MemoryFile.h"
#include "engine/Node.h"
#include "engine/RegisterClasses.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Engine::RegisterClasses(), true);
    (void)registered;
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    // The file holds every object it read: parent links stay valid while it
    // exists.
    Core::MemoryFile file(data, static_cast<int>(size));
    const Core::SmartPointer<Engine::Node> node = file.ReadObjectAs<Engine::Node>();
    if (!node)
        return 0;
    for (int frame = 0; frame < 2; ++frame) {
        node->Update(1.0f / 60.0f);
        node->DrawTree();
    }
    Core::SmartPointer<Engine::Node> found;
    node->FindByName(found, std::string("name"));
    node->SetVisible(false, true);
    const Core::SmartPointer<Engine::Node> copy(node->CloneNode());
    Core::MemoryFile out;
    out.WriteObject(copy.Get());
    return 0;
}
