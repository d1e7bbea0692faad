#pragma once

#include "collision/FiniteValues.h"
#include "collision/MainCollisionObject.h"
#include "core/Base.h"
#include "core/File.h"

#include <cstdint>
#include <memory>

namespace Collision2D {

// A circle or segment placed directly in a layer, in world coordinates. Each
// takes a serial number from the engine-wide counter of its kind; results name
// it by that number.
template <typename Geometry, std::int32_t Kind, std::int32_t& SerialCounter>
class StaticCollisionShape : public Core::Base, public MainCollisionObject
{
public:
    StaticCollisionShape()
        : MainCollisionObject(Kind)
        , serialNumber_(SerialCounter++)
    {
    }

    // The source's kind, owner, z, user id and tested flag, a geometry of its
    // own and a new serial number.
    StaticCollisionShape(const StaticCollisionShape& other)
        : Core::Base()
        , MainCollisionObject(other)
        , geometry_(other.geometry_ ? std::make_unique<Geometry>(*other.geometry_) : nullptr)
        , serialNumber_(SerialCounter++)
        , userId_(other.userId_)
        , zCollision_(other.zCollision_)
        , tested_(other.tested_)
    {
    }
    StaticCollisionShape& operator=(const StaticCollisionShape&) = delete;

    const Geometry* GetGeometry() const { return geometry_.get(); }
    Geometry* GetGeometry() { return geometry_.get(); }
    // Takes ownership. Both setters leave a geometry that is not finite out,
    // as the stream refuses it.
    void SetGeometry(std::unique_ptr<Geometry> geometry)
    {
        if (!geometry || IsFinite(*geometry))
            geometry_ = std::move(geometry);
    }
    // Copies the values, creating the geometry when there is none.
    void SetGeometryValues(const Geometry& values)
    {
        if (!IsFinite(values))
            return;
        if (geometry_)
            *geometry_ = values;
        else
            geometry_ = std::make_unique<Geometry>(values);
    }

    std::int32_t GetSerialNumber() const { return serialNumber_; }
    std::uint32_t GetUserId() const { return userId_; }
    void SetUserId(std::uint32_t id) { userId_ = id; }
    // Stored unchanged; no value is special for a static.
    std::uint8_t GetZCollision() const { return zCollision_; }
    void SetZCollision(std::uint8_t z) { zCollision_ = z; }
    // Set while one moving object's static tests run, so each static is met
    // once per object and frame. The layer clears only the flags it set or
    // was given flagged (a stored copy, a read layer).
    bool IsTested() const { return tested_ != 0; }
    void SetTested(bool tested) { tested_ = tested ? 1 : 0; }

    // Kind, geometry (a default one when there is none), the engine-wide
    // serial counter, serial number, user id, z and tested flag.
    void Write(Core::File& file) const
    {
        WriteKind(file);
        (geometry_ ? *geometry_ : Geometry()).Write(file);
        file.WriteInt32(SerialCounter);
        file.WriteInt32(serialNumber_);
        file.WriteUInt32(userId_);
        file.WriteByte(zCollision_);
        file.WriteByte(tested_);
    }

    // Also restores the engine-wide counter, so serial numbers continue where
    // they stood when the record was written. Nothing changes on failure.
    bool Read(Core::File& file)
    {
        MainCollisionObject part;
        Geometry geometry;
        std::int32_t counter = 0;
        std::int32_t serial = 0;
        std::uint32_t userId = 0;
        std::uint8_t z = 0;
        std::uint8_t tested = 0;
        if (!part.ReadKind(file, Kind))
            return false;
        geometry.Read(file);
        file.ReadInt32(counter);
        file.ReadInt32(serial);
        file.ReadUInt32(userId);
        file.ReadByte(z);
        file.ReadByte(tested);
        if (file.HasFailed())
            return false;
        // The tests compute with the geometry.
        if (counter < 1 || !IsFinite(geometry)) {
            file.MarkFailed();
            return false;
        }
        static_cast<MainCollisionObject&>(*this) = part;
        SetGeometryValues(geometry);
        SerialCounter = counter;
        serialNumber_ = serial;
        userId_ = userId;
        zCollision_ = z;
        tested_ = tested;
        return true;
    }

private:
    std::unique_ptr<Geometry> geometry_;
    std::int32_t serialNumber_;
    std::uint32_t userId_ = 0;
    std::uint8_t zCollision_ = 0;
    std::uint8_t tested_ = 0;
};

} // namespace Collision2D
