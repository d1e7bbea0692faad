/*
 * Turns a scripted object into its flagged stream and reads such streams back into fresh objects.
 * ScriptFlaggedStream writes the object to memory and sets two flag bytes around the script file
 * name. ReadGameObject then hands bytes like these to a new object's Read.
 */
#include "tests/support/GameObjectScripts.h"

#include "core/MemoryFile.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace KelTest {

std::vector<std::uint8_t> ScriptFlaggedStream(Kelvane::GameObject& object)
{
    Core::MemoryFile file;
    object.Write(file);
    const Core::ByteBuffer& buffer = file.GetBuffer();
    std::vector<std::uint8_t> bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
    // The script flag stands before the file name's count, the cloned-script
    // and script-loaded flags after its bytes.
    const std::string& name = object.GetScriptFileName();
    // The first place the name's bytes occur in the stream is taken as the name.
    const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    assert(!name.empty() && at != bytes.end() && "a scripted object's stream");
    const auto nameStart = static_cast<std::size_t>(at - bytes.begin());
    // The offset 5 steps back over a four-byte count to reach the script flag. The offset
    // name.size() + 1 steps past the cloned-script flag, which keeps its written value.
    bytes[nameStart - 5] = 1;
    bytes[nameStart + name.size() + 1] = 1;
    return bytes;
}

Core::SmartPointer<Kelvane::GameObject> ReadGameObject(const std::vector<std::uint8_t>& bytes)
{
    Core::SmartPointer<Kelvane::GameObject> object = new Kelvane::GameObject();
    Core::MemoryFile file(bytes.data(), static_cast<int>(bytes.size()));
    object->Read(file);
    return object;
}

} // namespace KelTest
