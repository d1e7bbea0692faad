#pragma once

#include "core/SmartPointer.h"
#include "renderer/Adapter.h"

namespace Renderer {

// Keeps the process's adapter alive while its holder exists: the first holder
// creates it, later ones share it. Main thread only.
class AdapterHolder
{
public:
    AdapterHolder();
    ~AdapterHolder();
    AdapterHolder(const AdapterHolder&) = delete;
    AdapterHolder& operator=(const AdapterHolder&) = delete;

    Adapter* GetAdapter() const { return adapter_.Get(); }
    // Holders alive in the process.
    static int GetUseCount();

private:
    Core::SmartPointer<Adapter> adapter_;
};

} // namespace Renderer
