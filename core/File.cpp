#include "core/File.h"

#include "core/ClassRegistry.h"

#include <cassert>
#include <limits>
#include <utility>

namespace Core {

namespace {

constexpr std::uint8_t kNullReference = 0;
constexpr std::uint8_t kObjectReference = 1;

// Lists the objects being read inside one another, also when a Read throws.
template <typename Reading>
class ReadingGuard
{
public:
    ReadingGuard(std::vector<Reading>& reading, Reading entry)
        : reading_(reading)
    {
        reading_.push_back(entry);
    }
    ~ReadingGuard() { reading_.pop_back(); }
    ReadingGuard(const ReadingGuard&) = delete;
    ReadingGuard& operator=(const ReadingGuard&) = delete;

private:
    std::vector<Reading>& reading_;
};

// A counted string of at most maxLength bytes. False when the file failed;
// text is only assigned when the whole string was read.
bool ReadCountedString(File& file, std::string& text, std::uint32_t maxLength)
{
    std::uint32_t length = 0;
    if (!file.ReadUInt32(length))
        return false;
    if (length == 0)
        return true;
    if (length > maxLength) {
        file.MarkFailed();
        return false;
    }
    if (!file.CheckCount(length, 1))
        return false;
    std::string bytes(length, '\0');
    file.Read(bytes.data(), static_cast<int>(length));
    if (file.HasFailed())
        return false;
    const auto zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    text = std::move(bytes);
    return true;
}

} // namespace

File::File() = default;

File::~File() = default;

void File::WriteObject(Object* object)
{
    if (!object) {
        WriteByte(kNullReference);
        return;
    }
    WriteByte(kObjectReference);
    const auto [entry, isNew] = writtenIds_.try_emplace(object, lastId_ + 1);
    const std::uint32_t id = entry->second;
    if (isNew)
        lastId_ = id;
    WriteString(*this, object->GetClassName());
    WriteUInt32(id);
    if (isNew)
        object->Write(*this);
}

Object* File::ReadObject()
{
    return ReadReference(false);
}

Object* File::ReadBackReference()
{
    return ReadReference(true);
}

bool File::HoldsReaderCounted(const Object* object) const
{
    // Outward from the innermost read: every object passed so far was read
    // by the next one out as a counted reference, until a back-reference
    // breaks the chain.
    for (auto entry = reading_.rbegin(); entry != reading_.rend(); ++entry) {
        if (entry->object == object)
            return true;
        if (entry->byBackReference)
            return false;
    }
    return false;
}

Object* File::ReadReference(bool backReference)
{
    if (HasFailed())
        return nullptr;
    std::uint8_t flag = kNullReference;
    if (!ReadByte(flag) || flag == kNullReference)
        return nullptr;
    if (flag != kObjectReference) {
        MarkFailed();
        return nullptr;
    }
    std::string className;
    std::uint32_t id = 0;
    if (!ReadCountedString(*this, className, kMaxClassNameLength) || !ReadUInt32(id))
        return nullptr;

    // A known id must name the class it was recorded with; otherwise a peer
    // could make the caller treat an object as another class.
    const auto known = readObjects_.find(id);
    if (known != readObjects_.end()) {
        if (className == known->second->GetClassName() && (backReference || !HoldsReaderCounted(known->second)))
            return known->second;
        MarkFailed();
        return nullptr;
    }

    // An object that cannot be created leaves its data unread, and nothing
    // after it can be read in step.
    if (!IsClassAllowed(className) || std::ssize(reading_) >= kMaxObjectDepth) {
        MarkFailed();
        return nullptr;
    }
    Object* object = ClassRegistry::GetInstance().CreateObject(className.c_str());
    if (!object) {
        MarkFailed();
        return nullptr;
    }
    created_.emplace_back(object);
    readObjects_.emplace(id, object);
    {
        ReadingGuard guard(reading_, Reading{object, backReference});
        object->Read(*this);
    }
    // A half-read object is never handed out; the file frees it.
    return HasFailed() ? nullptr : object;
}

bool File::CheckCount(std::int64_t count, int minBytesEach)
{
    assert(minBytesEach > 0);
    if (!HasFailed() && count >= 0 && count <= GetBytesLeft() / minBytesEach)
        return true;
    MarkFailed();
    return false;
}

void File::SetAllowedClasses(ClassNameSet classNames)
{
    allowedClasses_ = std::move(classNames);
}

bool File::IsClassAllowed(const std::string& className) const
{
    return allowedClasses_.empty() || allowedClasses_.contains(className);
}

template <typename T>
void File::WriteField(T value)
{
    Write(&value, static_cast<int>(sizeof(T)));
}

template <typename T>
bool File::ReadField(T& value)
{
    // Read leaves value untouched and the file failed when it falls short.
    Read(&value, static_cast<int>(sizeof(T)));
    return !HasFailed();
}

void File::WriteInt32(std::int32_t value)
{
    WriteField(value);
}

void File::WriteUInt32(std::uint32_t value)
{
    WriteField(value);
}

void File::WriteFloat(float value)
{
    WriteField(value);
}

void File::WriteByte(std::uint8_t value)
{
    WriteField(value);
}

void File::WriteBool(bool value)
{
    WriteByte(value ? 1 : 0);
}

bool File::ReadInt32(std::int32_t& value)
{
    return ReadField(value);
}

bool File::ReadUInt32(std::uint32_t& value)
{
    return ReadField(value);
}

bool File::ReadFloat(float& value)
{
    return ReadField(value);
}

bool File::ReadByte(std::uint8_t& value)
{
    return ReadField(value);
}

bool File::ReadBool(bool& value)
{
    std::uint8_t byte = 0;
    if (!ReadByte(byte))
        return false;
    value = byte != 0;
    return true;
}

File& WriteString(File& file, const std::string& text)
{
    // Write takes an int count.
    if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        file.MarkFailed();
        return file;
    }
    file.WriteUInt32(static_cast<std::uint32_t>(text.size()));
    file.Write(text.data(), static_cast<int>(text.size()));
    return file;
}

File& ReadString(File& file, std::string& text)
{
    ReadCountedString(file, text, std::numeric_limits<std::int32_t>::max());
    return file;
}

} // namespace Core
