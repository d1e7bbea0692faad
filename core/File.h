#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"

#include <bit>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Every stream field is written as its bytes in memory, which is only the
// little-endian wire format on a little-endian host.
static_assert(std::endian::native == std::endian::little, "object streams assume a little-endian host");

namespace Core {

// Binary stream with object references. An object is written as a flag byte,
// its class name, a per-file id and, on its first occurrence in the file only,
// its own data, so shared objects and cycles survive a round trip.
//
// Reading is safe on untrusted bytes: any malformed input marks the file
// failed, after which every read does nothing and leaves its target as it was.
class File
{
public:
    using ClassNameSet = std::set<std::string, std::less<>>;

    // Deeper nesting than any engine graph has; keeps a crafted stream from
    // overflowing the stack.
    static constexpr int kMaxObjectDepth = 1000;
    // Longest class name accepted from a stream.
    static constexpr std::uint32_t kMaxClassNameLength = 255;

    File();
    virtual ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    virtual void Write(const void* bytes, int count) = 0;
    // Fills all count bytes, or leaves them untouched and marks the file
    // failed when they cannot all be read.
    virtual void Read(void* bytes, int count) = 0;

    // Null writes one byte 0. The id is recorded before the object's own data
    // is written, so an object reached again from its own data is written as
    // a reference.
    virtual void WriteObject(Object* object);
    // The object of the next reference, or null for a null reference and on
    // any failure. The file keeps one reference to every object it creates
    // until it is destroyed; callers that keep an object take their own.
    // Callers may count what it gives, so a reference to an object still
    // being read that holds the reader through counted references (the
    // reader's own object, or one it is nested in with no back-reference on
    // the way) is refused and fails the file: counting it would make a cycle
    // that is never freed.
    virtual Object* ReadObject();
    // Like ReadObject, but also gives an object still being read: for an
    // uncounted back-reference to what the reader is nested in (a parent).
    Object* ReadBackReference();

    // Like ReadObject and ReadBackReference, but an object of another class
    // gives null and marks the file failed. A null reference gives null and
    // is no failure.
    template <typename T>
    T* ReadObjectAs();
    template <typename T>
    T* ReadBackReferenceAs();

    virtual bool HasFailed() const { return failed_; }
    // Marks the file failed; readers that find a value out of its range use
    // it too, so the rest of the stream is left alone.
    void MarkFailed() { failed_ = true; }

    // Bytes that remain to be read.
    virtual std::int64_t GetBytesLeft() const = 0;
    // Checks a stored element count before anything is sized from it: false,
    // and the file marked failed, when count elements of at least
    // minBytesEach stored bytes cannot fit in what is left.
    bool CheckCount(std::int64_t count, int minBytesEach);

    // Only these classes may be created by ReadObject; empty allows every
    // registered class. Readers of peer data set it.
    void SetAllowedClasses(ClassNameSet classNames);

    // The version of the record the stream holds, as its head gives it, for
    // the readers of a record that changed between versions: 0 when no head
    // set it, which stands for the version the game writes.
    void SetRecordVersion(std::uint32_t version) { recordVersion_ = version; }
    std::uint32_t GetRecordVersion() const { return recordVersion_; }

    // Fixed-width little-endian fields; every class writes its data through
    // these, one field at a time. The readers return false, leaving the value
    // unchanged, when the field could not be read.
    void WriteInt32(std::int32_t value);
    void WriteUInt32(std::uint32_t value);
    void WriteFloat(float value);
    void WriteByte(std::uint8_t value);
    void WriteBool(bool value);
    bool ReadInt32(std::int32_t& value);
    bool ReadUInt32(std::uint32_t& value);
    bool ReadFloat(float& value);
    bool ReadByte(std::uint8_t& value);
    bool ReadBool(bool& value);

protected:
    // For streams that can be reopened.
    void ClearFailed() { failed_ = false; }

private:
    template <typename T>
    void WriteField(T value);
    template <typename T>
    bool ReadField(T& value);

    bool IsClassAllowed(const std::string& className) const;
    Object* ReadReference(bool backReference);
    bool HoldsReaderCounted(const Object* object) const;
    template <typename T>
    T* Typed(Object* object);

    // Writes and reads number their objects apart: a file read after it was
    // written (a memory file) must read every object's data, not take the
    // written objects back by their ids. An address keeps the first id it
    // was written with.
    std::unordered_map<const Object*, std::uint32_t> writtenIds_;
    std::uint32_t lastId_ = 0;
    std::unordered_map<std::uint32_t, Object*> readObjects_;
    // The file's own reference to each object it created.
    std::vector<SmartPointer<Object>> created_;
    ClassNameSet allowedClasses_;
    // Objects whose Read is running, innermost last; its size is the depth.
    struct Reading
    {
        const Object* object;
        bool byBackReference; // its reader keeps it uncounted
    };
    std::vector<Reading> reading_;
    std::uint32_t recordVersion_ = 0;
    bool failed_ = false;
};

template <typename T>
T* File::Typed(Object* object)
{
    T* typed = dynamic_cast<T*>(object);
    if (object && !typed)
        MarkFailed();
    return typed;
}

template <typename T>
T* File::ReadObjectAs()
{
    return Typed<T>(ReadObject());
}

template <typename T>
T* File::ReadBackReferenceAs()
{
    return Typed<T>(ReadBackReference());
}

// A uint32 byte count, then the bytes without terminator.
File& WriteString(File& file, const std::string& text);
// A count of 0 leaves text as it was; stored bytes are cut at their first
// zero byte. A count larger than what is left fails before allocating.
File& ReadString(File& file, std::string& text);

} // namespace Core
