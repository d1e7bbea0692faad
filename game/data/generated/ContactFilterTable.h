#pragma once

#include <span>
#include <string_view>

// The rules of one track's contact filter, by object name. Each list keeps
// the order in which the filter tests it. Names are compared whole, with case.

enum class StaticContactKind : unsigned char
{
    Friction,
    Restitution,
    NoContact,
};

// A rule for an object touching the static geometry of its layer.
struct StaticContactEntry
{
    std::string_view name;
    StaticContactKind kind;
    float value; // unused for NoContact
};

// A coefficient for two moving objects, named in either order.
struct ContactSetting
{
    std::string_view x;
    std::string_view y;
    float value;
};

enum class ContactDecisionKind : unsigned char
{
    // No contact, in either order.
    NoContact,
    // x ignores y; y meets x as an immovable obstacle.
    OneWay,
};

struct ContactDecision
{
    std::string_view x;
    std::string_view y;
    ContactDecisionKind kind;
};

struct ContactFilterTable
{
    std::span<const StaticContactEntry> staticEntries;
    std::span<const ContactSetting> frictionSettings;
    std::span<const ContactSetting> restitutionSettings;
    std::span<const ContactDecision> decisions;
};

// The filters of the race tracks, "level1" onwards.
extern const ContactFilterTable kContactFilterLevel1;
extern const ContactFilterTable kContactFilterLevel2;
extern const ContactFilterTable kContactFilterLevel3;
extern const ContactFilterTable kContactFilterLevel4;
extern const ContactFilterTable kContactFilterLevel5;
extern const ContactFilterTable kContactFilterLevel6;
extern const ContactFilterTable kContactFilterLevel7;
extern const ContactFilterTable kContactFilterLevel8;
extern const ContactFilterTable kContactFilterLevel9;
extern const ContactFilterTable kContactFilterLevel10;
