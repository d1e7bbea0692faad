// Reads a physics engine from arbitrary bytes, as a saved game is read, and
// steps whatever was accepted, so that data the reader lets through cannot
// crash the simulation either.
#include "core/MemoryFile.h"
#include "physics/PhysicsEngine.h"
#include "physics/RegisterClasses.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = (Physics2D::RegisterClasses(), true);
    (void)registered;
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    // Every input starts from the same class-wide values.
    static const Physics2D::PhysicsEngine::ClassWideValues initial = Physics2D::PhysicsEngine::GetClassWideValues();
    Physics2D::PhysicsEngine::SetClassWideValues(initial);

    Core::MemoryFile file(data, static_cast<int>(size));
    const Core::SmartPointer<Physics2D::PhysicsEngine> engine = file.ReadObjectAs<Physics2D::PhysicsEngine>();
    if (!engine)
        return 0;
    // A stored accuracy may be up to 100000 sweeps; a few are enough here.
    engine->SetAccuracy(10);
    for (int frame = 0; frame < 2; ++frame) {
        engine->Update(1.0f / 60.0f);
        engine->PostCollisionUpdate(1.0f / 60.0f);
    }
    return 0;
}
