// Reads a collision actor from arbitrary bytes, as the game reads its saved
// collision assets. An accepted actor must come back the same through its
// stream, and a moving object showing its first frame must prepare it.
#include "collision/CollisionActor.h"
#include "collision/DynamicObject.h"
#include "core/MemoryFile.h"
#include "tests/fuzz/StableRecord.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct ActorDeleter
{
    void operator()(Collision2D::CollisionActor* actor) const { Collision2D::DeleteCollisionActor(actor); }
};

using Actor = std::unique_ptr<Collision2D::CollisionActor, ActorDeleter>;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t>(INT_MAX))
        return 0;
    Core::MemoryFile input(data, static_cast<int>(size));
    Actor actor(new Collision2D::CollisionActor());
    if (!actor->Read(input))
        return 0;
    Actor reread(new Collision2D::CollisionActor());
    KelFuzz::RequireStableRecord(*actor, *reread);

    Collision2D::DynamicObject object;
    object.SetCollisionActor(actor.get(), 0, 0);
    object.SetPosition({10, 20});
    object.SetOrientation(30);
    object.PrepareFrame();
    return 0;
}
