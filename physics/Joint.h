#pragma once

#include "core/Object.h"
#include "core/SmartPointer.h"
#include "math/Vector2D.h"
#include "physics/ConstraintSolver.h"
#include "physics/ListStamp.h"
#include "physics/RigidBody.h"

#include <cstdint>

namespace Physics2D {

// Ties two bodies together through one to three constraint rows. The engine
// asks each active joint for its row count once per solve (CountRows) and then
// lets it fill those rows (BuildRows); Initialize captures what the joint keeps
// relative to its bodies. An absent body is the engine's static body.
class Joint : public Core::Object
{
public:
    enum Type : std::int32_t
    {
        kNail = 1,
        kSlider = 4,
        kFixed = 5,
        kAngularMotor = 6,
        kContact = 7,
    };

    void PushToScript(lua_State* state) override;
    static const Core::Script::BindingTable& GetScriptTable();

    virtual void Initialize() {}
    // Sets the row count of this solve; the base takes the fixed count.
    virtual void CountRows() { stepRowCount_ = fixedRowCount_; }
    // Fills the rows of this solve through the row views.
    virtual void BuildRows() = 0;

    std::int32_t GetJointType() const { return jointType_; }
    std::int32_t GetFixedRowCount() const { return fixedRowCount_; }
    std::int32_t GetStepRowCount() const { return stepRowCount_; }
    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    float GetErrorReduction() const { return errorReduction_; }
    bool IsContact() const { return isContact_; }

    RigidBody* GetBody1() const { return body1_.Get(); }
    RigidBody* GetBody2() const { return body2_.Get(); }
    void SetBodies(RigidBody* body1, RigidBody* body2);
    void SetBody1(RigidBody* body) { body1_ = body; }
    void SetBody2(RigidBody* body) { body2_ = body; }

    void SetRowViews(const RowViews& views) { rows_ = views; }

    // What the engine takes and a stream gives: the error reduction within
    // [0, 1] and each kind's values finite. A constructor given NaN or an
    // infinity makes a joint the engine refuses, so none reaches a solve or a
    // save.
    virtual bool HasValidValues() const;

    void Write(Core::File& file) override;
    // Fails the file unless both bodies are there, the fixed row count is the
    // kind's and the stored solver mode is 0 or 1. Each kind's Read fails it
    // unless it then has valid values.
    void Read(Core::File& file) override;

    // Which of the engine's per-step lists hold it.
    ListStamp& GetListStamp() { return listStamp_; }
    const ListStamp& GetListStamp() const { return listStamp_; }

protected:
    // The error reduction is clamped to [0, 1]; a NaN stays, and the engine
    // refuses the joint. A kind's registry form passes 0 and leaves the rest
    // to Read, which keeps the type's row count.
    Joint(Type type, std::int32_t fixedRowCount, float errorReduction);

    // One row as a joint writes it.
    struct Row
    {
        Math::Vector2D linear1;
        float angular1 = 0.0f;
        Math::Vector2D linear2;
        float angular2 = 0.0f;
        float bias = 0.0f;
        float softness = 0.0f;
        float lowerBound = 0.0f;
        float upperBound = 0.0f;
    };
    void WriteRow(int row, const Row& values);
    // The row (0, 0, 1, 0, 0, -1) that holds the relative rotation.
    static Row RelativeRotationRow(float bias, float lowerBound, float upperBound);
    RowRecord& GetRowRecord(int row) { return rows_.records[row]; }
    void SetStepRowCount(std::int32_t rows) { stepRowCount_ = rows; }

    // True when either body is the engine's static body.
    bool IsAttachedToStatic() const;
    // The relative angle, body 2 minus body 1, in degrees.
    float GetRelativeAngle() const;

private:
    // What the engine's passes over the constraints read and write comes
    // first, within the cache line of the reference count; the rows last.
    Core::SmartPointer<RigidBody> body1_;
    Core::SmartPointer<RigidBody> body2_;
    ListStamp listStamp_;
    std::int32_t jointType_ = 0;
    std::int32_t fixedRowCount_ = 0;
    std::int32_t stepRowCount_ = 0;
    float errorReduction_ = 0.0f;
    bool active_ = true;
    bool isContact_ = false;
    RowViews rows_;
};

} // namespace Physics2D
