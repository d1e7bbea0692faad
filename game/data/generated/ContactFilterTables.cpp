/*
 * Holds the rule lists of the ten race tracks and binds each track's group into one exported
 * ContactFilterTable. Each list is a constexpr array in an anonymous namespace, and the exported
 * tables keep only spans over them. EvaluateContactFilter reads them in array order: static
 * entries by the first object's name, settings with the last match winning, and decisions with the
 * first match deciding. Reordering rows that name the same pair can therefore change results,
 * while a table given {} for a list just skips it.
 */
#include "game/data/generated/ContactFilterTable.h"

// The rule lists of the race tracks' contact filters, each in its filter's
// order.

namespace {

// Level1's body gets friction 1 and each wheel gets 5 against static geometry. No entry here is
// NoContact, so every static contact on this track is kept.
constexpr StaticContactEntry kLevel1Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
};
// Every decision here is NoContact, so these pairs never touch in either order and none raises the
// one-way flag. For example, a=wheelLeft, b=endPoint matches the first row and returns false.
constexpr ContactDecision kLevel1Decisions[] = {
    {"endPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"endPoint", "body", ContactDecisionKind::NoContact},
    {"endPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight1", "body", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelLeft", ContactDecisionKind::NoContact},
};

// The elevator's NoContact entry is last. An elevator touching static geometry therefore returns
// false with the one-way flag raised. Its place after the coefficient rows would matter only for
// other entries of the same name, and there are none.
constexpr StaticContactEntry kLevel2Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"elevator", StaticContactKind::NoContact, 0.0f},
};
// Friction becomes 5 for the elevator with either wheel or the body, in either order; pairs not
// listed keep the caller's friction.
constexpr ContactSetting kLevel2Friction[] = {
    {"elevator", "wheelRight", 5.0f},
    {"elevator", "wheelLeft", 5.0f},
    {"elevator", "body", 5.0f},
};
// Restitution is set to 0 only for elevator-wheel pairs. Elevator with body keeps the caller's
// restitution, while its friction becomes 5.
constexpr ContactSetting kLevel2Restitution[] = {
    {"elevator", "wheelRight", 0.0f},
    {"elevator", "wheelLeft", 0.0f},
};
// The OneWay row is reached only after six rows that don't match. With a=loop1, b=elevator, x is
// elevator rather than loop1, so the flag is raised and true is returned. With a=elevator,
// b=loop1, the result is false.
constexpr ContactDecision kLevel2Decisions[] = {
    {"endpoint", "body", ContactDecisionKind::NoContact},
    {"endpoint", "wheelRight", ContactDecisionKind::NoContact},
    {"endpoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"elevator", "loop1", ContactDecisionKind::OneWay},
};

// bigball has two entries of different kinds, so both apply: friction 10, then restitution 0.
constexpr StaticContactEntry kLevel3Static[] = {
    {"bigball", StaticContactKind::Friction, 10.0f},
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"bigball", StaticContactKind::Restitution, 0.0f},
};
// Each of block1 to block7 pairs with body and both wheels at friction 0. No pair is repeated, so
// row order does not change a result.
constexpr ContactSetting kLevel3Friction[] = {
    {"block1", "body", 0.0f},
    {"block1", "wheelRight", 0.0f},
    {"block1", "wheelLeft", 0.0f},
    {"elevator", "wheelRight", 5.0f},
    {"elevator", "wheelLeft", 5.0f},
    {"block2", "body", 0.0f},
    {"block2", "wheelRight", 0.0f},
    {"block2", "wheelLeft", 0.0f},
    {"block3", "body", 0.0f},
    {"block3", "wheelRight", 0.0f},
    {"block3", "wheelLeft", 0.0f},
    {"block4", "body", 0.0f},
    {"block4", "wheelRight", 0.0f},
    {"block4", "wheelLeft", 0.0f},
    {"block5", "body", 0.0f},
    {"block5", "wheelRight", 0.0f},
    {"block5", "wheelLeft", 0.0f},
    {"block6", "body", 0.0f},
    {"block6", "wheelRight", 0.0f},
    {"block6", "wheelLeft", 0.0f},
    {"block7", "body", 0.0f},
    {"block7", "wheelRight", 0.0f},
    {"block7", "wheelLeft", 0.0f},
    {"bigball", "wheelRight", 0.0f},
    {"bigball", "wheelLeft", 0.0f},
};
// bigball with either wheel gets restitution 0. bigball with body has no row and keeps the
// caller's value.
constexpr ContactSetting kLevel3Restitution[] = {
    {"elevator", "wheelRight", 0.0f},
    {"elevator", "wheelLeft", 0.0f},
    {"bigball", "wheelLeft", 0.0f},
    {"bigball", "wheelRight", 0.0f},
};
// The OneWay row is last, and only bigball-body pairs reach it. a=body, b=bigball raises the flag
// and keeps the contact; a=bigball, b=body drops it.
constexpr ContactDecision kLevel3Decisions[] = {
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"speedUpRight", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight", "body", ContactDecisionKind::NoContact},
    {"endpoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"endpoint", "wheelRight", ContactDecisionKind::NoContact},
    {"endpoint", "body", ContactDecisionKind::NoContact},
    {"bigball", "body", ContactDecisionKind::OneWay},
};

// Same static coefficients as level1, in a different order, which cannot matter because each name
// appears once.
constexpr StaticContactEntry kLevel4Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
};
// This track has no settings lists, so moving pairs pass only through these NoContact rows. Any
// pair not named here, such as wheelLeft with body, is kept with the caller's coefficients.
constexpr ContactDecision kLevel4Decisions[] = {
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"sprite15", "wheelLeft", ContactDecisionKind::NoContact},
    {"sprite15", "wheelRight", ContactDecisionKind::NoContact},
    {"sprite15", "body", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight1", "body", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "body", ContactDecisionKind::NoContact},
};

// sprite4 and sprite9 each get both kinds. For a=sprite4 against static geometry, both are
// written: friction 10 and restitution 0. sprite9's friction is 5.
constexpr StaticContactEntry kLevel5Static[] = {
    {"sprite4", StaticContactKind::Friction, 10.0f},
    {"sprite9", StaticContactKind::Friction, 5.0f},
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"sprite4", StaticContactKind::Restitution, 0.0f},
    {"sprite9", StaticContactKind::Restitution, 0.0f},
};
// Friction with either wheel is 5 for sprite4, elevator and sprite9 alike, in either order.
constexpr ContactSetting kLevel5Friction[] = {
    {"sprite4", "wheelLeft", 5.0f},
    {"sprite4", "wheelRight", 5.0f},
    {"elevator", "wheelRight", 5.0f},
    {"elevator", "wheelLeft", 5.0f},
    {"sprite9", "wheelRight", 5.0f},
    {"sprite9", "wheelLeft", 5.0f},
};
// Restitution is 0 for the same six pairs the friction list names.
constexpr ContactSetting kLevel5Restitution[] = {
    {"sprite4", "wheelRight", 0.0f},
    {"sprite4", "wheelLeft", 0.0f},
    {"elevator", "wheelRight", 0.0f},
    {"elevator", "wheelLeft", 0.0f},
    {"sprite9", "wheelLeft", 0.0f},
    {"sprite9", "wheelRight", 0.0f},
};
// There are five OneWay rows. With a=wheelLeft, b=sprite12, the seventh row matches with x as
// sprite12, so the flag is raised and true is returned; with a=sprite12 the contact is dropped.
// sprite4 and sprite9 are one-way only against body.
constexpr ContactDecision kLevel5Decisions[] = {
    {"speedUpLeft1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"sprite12", "wheelLeft", ContactDecisionKind::OneWay},
    {"sprite12", "body", ContactDecisionKind::OneWay},
    {"sprite12", "wheelRight", ContactDecisionKind::OneWay},
    {"sprite4", "body", ContactDecisionKind::OneWay},
    {"sprite9", "body", ContactDecisionKind::OneWay},
};

// Static coefficients as on level1 and level4.
constexpr StaticContactEntry kLevel6Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
};
// Friction is 10 between each listed sprite and either wheel; sprite-body pairs have no row and
// keep the caller's value.
constexpr ContactSetting kLevel6Friction[] = {
    {"sprite1", "wheelRight", 10.0f},
    {"sprite1", "wheelLeft", 10.0f},
    {"sprite2", "wheelLeft", 10.0f},
    {"sprite2", "wheelRight", 10.0f},
    {"sprite5", "wheelLeft", 10.0f},
    {"sprite5", "wheelRight", 10.0f},
    {"sprite7", "wheelLeft", 10.0f},
    {"sprite7", "wheelRight", 10.0f},
    {"sprite10", "wheelLeft", 10.0f},
    {"sprite10", "wheelRight", 10.0f},
    {"sprite9", "wheelLeft", 10.0f},
    {"sprite9", "wheelRight", 10.0f},
};
// Restitution is 0 for the same twelve sprite-wheel pairs, in a different order.
constexpr ContactSetting kLevel6Restitution[] = {
    {"sprite1", "wheelLeft", 0.0f},
    {"sprite1", "wheelRight", 0.0f},
    {"sprite2", "wheelLeft", 0.0f},
    {"sprite2", "wheelRight", 0.0f},
    {"sprite5", "wheelLeft", 0.0f},
    {"sprite5", "wheelRight", 0.0f},
    {"sprite7", "wheelRight", 0.0f},
    {"sprite7", "wheelLeft", 0.0f},
    {"sprite10", "wheelLeft", 0.0f},
    {"sprite10", "wheelRight", 0.0f},
    {"sprite9", "wheelRight", 0.0f},
    {"sprite9", "wheelLeft", 0.0f},
};
// Six NoContact rows cover endpoint and checkPoint against the three named objects. There is no
// OneWay row, so this track's decisions never raise the flag.
constexpr ContactDecision kLevel6Decisions[] = {
    {"endpoint", "body", ContactDecisionKind::NoContact},
    {"endpoint", "wheelRight", ContactDecisionKind::NoContact},
    {"endpoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
};

// Static coefficients as on level1, in the same order.
constexpr StaticContactEntry kLevel7Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
};
// loop, loop1 and loop2 are separate names because names match whole. Each needs its own rows, and
// each gets friction 3 with either wheel.
constexpr ContactSetting kLevel7Friction[] = {
    {"loop1", "wheelLeft", 3.0f},
    {"loop1", "wheelRight", 3.0f},
    {"loop2", "wheelRight", 3.0f},
    {"loop2", "wheelLeft", 3.0f},
    {"loop", "wheelLeft", 3.0f},
    {"loop", "wheelRight", 3.0f},
};
// Restitution is 0 for those same six loop-wheel pairs.
constexpr ContactSetting kLevel7Restitution[] = {
    {"loop1", "wheelRight", 0.0f},
    {"loop1", "wheelLeft", 0.0f},
    {"loop2", "wheelLeft", 0.0f},
    {"loop2", "wheelRight", 0.0f},
    {"loop", "wheelLeft", 0.0f},
    {"loop", "wheelRight", 0.0f},
};
// Eighteen NoContact rows: three per object (wheelLeft, wheelRight, body) for six objects. No pair
// is repeated, so order here does not change a result.
constexpr ContactDecision kLevel7Decisions[] = {
    {"speedUpLeft2", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft2", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft2", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"speedUpLeft3", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft3", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft3", "body", ContactDecisionKind::NoContact},
    {"speedUpLeft4", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft4", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft4", "body", ContactDecisionKind::NoContact},
    {"endFlag", "wheelLeft", ContactDecisionKind::NoContact},
    {"endFlag", "wheelRight", ContactDecisionKind::NoContact},
    {"endFlag", "body", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "body", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelLeft", ContactDecisionKind::NoContact},
};

// Static coefficients as on level4.
constexpr StaticContactEntry kLevel8Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
};
// endPoint is OneWay with wheelRight but NoContact with wheelLeft and body. a=wheelRight,
// b=endPoint raises the flag and keeps the contact. a=endPoint, b=wheelRight returns false, as do
// both endPoint-wheelLeft orders.
constexpr ContactDecision kLevel8Decisions[] = {
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"endPoint", "wheelRight", ContactDecisionKind::OneWay},
    {"endPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"endPoint", "body", ContactDecisionKind::NoContact},
    {"speedUpRight", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight", "body", ContactDecisionKind::NoContact},
    {"speedUpRight5", "body", ContactDecisionKind::NoContact},
    {"speedUpRight5", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight5", "wheelRight", ContactDecisionKind::NoContact},
};

// Static coefficients as on level4 and level8.
constexpr StaticContactEntry kLevel9Static[] = {
    {"body", StaticContactKind::Friction, 1.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
};
// Both wheels get friction 20 with every elevator listed. The body rows are 10 for elevator and 0
// for elevator1 to elevator7. elevator8, elevator9, elevator10 and elevator12 to elevator15 have
// no body row, so, for example, body against elevator12 keeps the caller's friction.
constexpr ContactSetting kLevel9Friction[] = {
    {"elevator", "wheelRight", 20.0f},
    {"elevator", "wheelLeft", 20.0f},
    {"elevator", "body", 10.0f},
    {"elevator2", "wheelRight", 20.0f},
    {"elevator2", "wheelLeft", 20.0f},
    {"elevator2", "body", 0.0f},
    {"elevator3", "wheelRight", 20.0f},
    {"elevator3", "wheelLeft", 20.0f},
    {"elevator3", "body", 0.0f},
    {"elevator4", "wheelRight", 20.0f},
    {"elevator4", "wheelLeft", 20.0f},
    {"elevator4", "body", 0.0f},
    {"elevator5", "wheelRight", 20.0f},
    {"elevator5", "wheelLeft", 20.0f},
    {"elevator5", "body", 0.0f},
    {"elevator6", "wheelRight", 20.0f},
    {"elevator6", "wheelLeft", 20.0f},
    {"elevator6", "body", 0.0f},
    {"elevator7", "wheelRight", 20.0f},
    {"elevator7", "wheelLeft", 20.0f},
    {"elevator7", "body", 0.0f},
    {"elevator8", "wheelRight", 20.0f},
    {"elevator8", "wheelLeft", 20.0f},
    {"elevator9", "wheelRight", 20.0f},
    {"elevator9", "wheelLeft", 20.0f},
    {"elevator12", "wheelRight", 20.0f},
    {"elevator12", "wheelLeft", 20.0f},
    {"elevator13", "wheelRight", 20.0f},
    {"elevator13", "wheelLeft", 20.0f},
    {"elevator14", "wheelRight", 20.0f},
    {"elevator14", "wheelLeft", 20.0f},
    {"elevator10", "wheelRight", 20.0f},
    {"elevator10", "wheelLeft", 20.0f},
    {"elevator15", "wheelRight", 20.0f},
    {"elevator15", "wheelLeft", 20.0f},
    {"elevator1", "wheelRight", 20.0f},
    {"elevator1", "wheelLeft", 20.0f},
    {"elevator1", "body", 0.0f},
};
// Restitution is 0 for both wheels with each elevator of the friction list. There are no body
// rows, so body pairs keep the caller's restitution.
constexpr ContactSetting kLevel9Restitution[] = {
    {"elevator", "wheelLeft", 0.0f},
    {"elevator", "wheelRight", 0.0f},
    {"elevator2", "wheelRight", 0.0f},
    {"elevator2", "wheelLeft", 0.0f},
    {"elevator3", "wheelRight", 0.0f},
    {"elevator3", "wheelLeft", 0.0f},
    {"elevator4", "wheelRight", 0.0f},
    {"elevator4", "wheelLeft", 0.0f},
    {"elevator5", "wheelRight", 0.0f},
    {"elevator5", "wheelLeft", 0.0f},
    {"elevator6", "wheelRight", 0.0f},
    {"elevator6", "wheelLeft", 0.0f},
    {"elevator7", "wheelLeft", 0.0f},
    {"elevator7", "wheelRight", 0.0f},
    {"elevator8", "wheelLeft", 0.0f},
    {"elevator8", "wheelRight", 0.0f},
    {"elevator9", "wheelLeft", 0.0f},
    {"elevator9", "wheelRight", 0.0f},
    {"elevator12", "wheelLeft", 0.0f},
    {"elevator12", "wheelRight", 0.0f},
    {"elevator13", "wheelLeft", 0.0f},
    {"elevator13", "wheelRight", 0.0f},
    {"elevator14", "wheelLeft", 0.0f},
    {"elevator14", "wheelRight", 0.0f},
    {"elevator10", "wheelLeft", 0.0f},
    {"elevator10", "wheelRight", 0.0f},
    {"elevator15", "wheelLeft", 0.0f},
    {"elevator15", "wheelRight", 0.0f},
    {"elevator1", "wheelRight", 0.0f},
    {"elevator1", "wheelLeft", 0.0f},
};
// The same six NoContact rows as level1, in the same order.
constexpr ContactDecision kLevel9Decisions[] = {
    {"endPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"endPoint", "body", ContactDecisionKind::NoContact},
    {"endPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
};

// There is no body entry here, so body against static geometry is kept with the caller's
// coefficients. ball gets friction 10 and restitution 0.
constexpr StaticContactEntry kLevel10Static[] = {
    {"ball", StaticContactKind::Friction, 10.0f},
    {"wheelLeft", StaticContactKind::Friction, 5.0f},
    {"wheelRight", StaticContactKind::Friction, 5.0f},
    {"ball", StaticContactKind::Restitution, 0.0f},
};
// elevator's friction is 5 with wheelLeft and 10 with wheelRight; elevator2's is 5 with both
// wheels.
constexpr ContactSetting kLevel10Friction[] = {
    {"ball", "wheelLeft", 10.0f},
    {"ball", "wheelRight", 10.0f},
    {"elevator", "wheelLeft", 5.0f},
    {"elevator", "wheelRight", 10.0f},
    {"elevator2", "wheelLeft", 5.0f},
    {"elevator2", "wheelRight", 5.0f},
};
// Unlike the friction list, this list names ball with body. That pair's friction has no row and
// keeps the caller's value.
constexpr ContactSetting kLevel10Restitution[] = {
    {"ball", "wheelRight", 0.0f},
    {"ball", "wheelLeft", 0.0f},
    {"ball", "body", 0.0f},
    {"elevator", "wheelRight", 0.0f},
    {"elevator", "wheelLeft", 0.0f},
    {"elevator2", "wheelLeft", 0.0f},
    {"elevator2", "wheelRight", 0.0f},
};
// body's seven OneWay rows come after the NoContact rows, and none of their pairs appears earlier,
// so each of them decides. a=body, b=endPoint returns false; a=endPoint, b=body raises the flag
// and returns true. endPoint with ball, listed earlier, is NoContact in either order.
constexpr ContactDecision kLevel10Decisions[] = {
    {"endPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"endPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"endPoint", "ball", ContactDecisionKind::NoContact},
    {"checkPoint", "body", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelLeft", ContactDecisionKind::NoContact},
    {"checkPoint", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight4", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight4", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight5", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight5", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight1", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpLeft1", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight2", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight2", "wheelRight", ContactDecisionKind::NoContact},
    {"speedUpRight3", "wheelLeft", ContactDecisionKind::NoContact},
    {"speedUpRight3", "wheelRight", ContactDecisionKind::NoContact},
    {"body", "speedUpRight5", ContactDecisionKind::OneWay},
    {"body", "endPoint", ContactDecisionKind::OneWay},
    {"body", "speedUpRight1", ContactDecisionKind::OneWay},
    {"body", "speedUpRight2", ContactDecisionKind::OneWay},
    {"body", "speedUpRight3", ContactDecisionKind::OneWay},
    {"body", "speedUpRight4", ContactDecisionKind::OneWay},
    {"body", "speedUpLeft1", ContactDecisionKind::OneWay},
};

} // namespace

// Empty spans for level1's settings leave both coefficients at the caller's values for every pair
// of moving objects.
const ContactFilterTable kContactFilterLevel1 = {kLevel1Static, {}, {}, kLevel1Decisions};
const ContactFilterTable kContactFilterLevel2 = {kLevel2Static, kLevel2Friction, kLevel2Restitution, kLevel2Decisions};
const ContactFilterTable kContactFilterLevel3 = {kLevel3Static, kLevel3Friction, kLevel3Restitution, kLevel3Decisions};
// Level4 likewise has no settings lists.
const ContactFilterTable kContactFilterLevel4 = {kLevel4Static, {}, {}, kLevel4Decisions};
const ContactFilterTable kContactFilterLevel5 = {kLevel5Static, kLevel5Friction, kLevel5Restitution, kLevel5Decisions};
const ContactFilterTable kContactFilterLevel6 = {kLevel6Static, kLevel6Friction, kLevel6Restitution, kLevel6Decisions};
const ContactFilterTable kContactFilterLevel7 = {kLevel7Static, kLevel7Friction, kLevel7Restitution, kLevel7Decisions};
// Level8 has no settings lists either, so only its decisions shape its moving contacts.
const ContactFilterTable kContactFilterLevel8 = {kLevel8Static, {}, {}, kLevel8Decisions};
const ContactFilterTable kContactFilterLevel9 = {kLevel9Static, kLevel9Friction, kLevel9Restitution, kLevel9Decisions};
const ContactFilterTable kContactFilterLevel10 = {kLevel10Static, kLevel10Friction, kLevel10Restitution,
                                                 kLevel10Decisions};
