/*
 * Declares the Lua-callable rows that expose GameObject to scripts and lists them, under their
 * script names, in kMethods. Rows whose arguments or results need handling of their own are free
 * functions taking the Lua state and the object. The others bind a GameObject member through the
 * Core::Script binders. Sprite tables, and the tables of sounds, texts and cameras, are built from
 * kMethods at compile time: named rows are dropped and the two network-data rows are appended. So
 * the order and count of kMethods carry into every derived table.
 */
#pragma once

#include "collision/DynamicObject.h"
#include "collision/TileMap.h"
#include "core/ScriptBinding.h"
#include "framework/GameObject.h"
#include "framework/Layer.h"

#include <array>
#include <string_view>

// The script rows of "GameObject", in its table order. The tables of the
// derived objects are built from them with Core::Script::DeriveRows; each
// row works on any game object. A row given fewer arguments than it needs,
// or arguments of the wrong kind, does nothing and returns nothing.
namespace Kelvane::GameObjectScriptRows {

// (object, name): a live engine object only.
int AddManagedObject(lua_State* state, GameObject& self);
// Index -> the child, pushed as "GameObject"; nil outside the list.
int GetMount(lua_State* state, GameObject& self);
// A Point2D, or x and y.
int SetPosition(lua_State* state, GameObject& self);
// GameObject::SetOldPosition goes through MoveTo with the old-pose flag. The collision engine gets
// the value as the previous position, while the physics body, mounted children and node transform
// still move as they do for SetPosition.
int SetOldPosition(lua_State* state, GameObject& self);
// Only a table.
int SetDirection(lua_State* state, GameObject& self);
// These rows are hand-written, unlike GetPositionX, which binds a member.
// GameObject::GetDirection, bound whole as GetDirection, yields the cosine and sine of the
// rotation angle, so at 0 degrees the pair is (1, 0).
int GetDirectionX(lua_State* state, GameObject& self);
int GetDirectionY(lua_State* state, GameObject& self);
// Two numbers.
int SetScale(lua_State* state, GameObject& self);
int GetScale(lua_State* state, GameObject& self);
// GameObject::SetCenter drops non-finite points and sends the center to the collision engine. When
// the physics engine reports mass properties for the body, it also makes the center the body's
// center of mass. The center is the pivot of the node's rotation as well.
int SetCenter(lua_State* state, GameObject& self);
int GetCenterX(lua_State* state, GameObject& self);
int GetCenterY(lua_State* state, GameObject& self);
// The colour setters and the three channel getters are hand-written, while the whole colour is
// read through the GetColor binder under GetModulationColor.
int SetModulationColor(lua_State* state, GameObject& self);
int SetModulationR(lua_State* state, GameObject& self);
int SetModulationG(lua_State* state, GameObject& self);
int SetModulationB(lua_State* state, GameObject& self);
int GetModulationR(lua_State* state, GameObject& self);
int GetModulationG(lua_State* state, GameObject& self);
int GetModulationB(lua_State* state, GameObject& self);
// (moving object or tile map, layer index) -> boolean.
int AddCollision(lua_State* state, GameObject& self);
// (MassProperties, solver kind) -> boolean.
int AddPhysicalProperties(lua_State* state, GameObject& self);
// GameObject::RemovePhysicalProperties returns false only when no body was added. It clears
// physicsId_ even when no physics engine is current.
int RemovePhysicalProperties(lua_State* state, GameObject& self);
// GameObject::SetMassProperties is false without a current physics engine; otherwise it returns
// the engine's answer for physicsId_.
int SetMassProperties(lua_State* state, GameObject& self);
// A copy owned by the script.
int GetMassProperties(lua_State* state, GameObject& self);
// Nothing without a body.
int GetCenterOfMass(lua_State* state, GameObject& self);
// The GameObject velocity members report success as a boolean and write the value through a
// reference. GetAngularVelocity sets its output to 0 on failure, while GetVelocity leaves its
// output as it was.
int SetVelocity(lua_State* state, GameObject& self);
int GetVelocity(lua_State* state, GameObject& self);
int SetAngularVelocity(lua_State* state, GameObject& self);
int GetAngularVelocity(lua_State* state, GameObject& self);
// GameObject::SetSpeed keeps the direction and rescales: a velocity of (3, 4) set to speed 10
// becomes (6, 8). Without a body it returns false, and GetSpeed gives 0.
int SetSpeed(lua_State* state, GameObject& self);
int GetSpeed(lua_State* state, GameObject& self);
// GameObject::SetVelocityDirection keeps the length: velocity (3, 4) with direction (0, 2) gives
// (0, 5). The length of the given direction does not matter.
int SetVelocityDirection(lua_State* state, GameObject& self);
int GetVelocityDirection(lua_State* state, GameObject& self);
// GameObject::AddForce does not hand out the engine's force index; it returns only whether the
// engine took the force.
int AddForce(lua_State* state, GameObject& self);
int RemoveForce(lua_State* state, GameObject& self);
int RemoveAllForces(lua_State* state, GameObject& self);
int GetNetworkKeyboard(lua_State* state, GameObject& self);
int GetNetworkMouse(lua_State* state, GameObject& self);
int GetNetworkOwner(lua_State* state, GameObject& self);
// This row is named in both left-out lists, so of the tables built here only the game-object table
// has it.
int ChangeNetworkOwner(lua_State* state, GameObject& self);
// Collision results of the frame; 0, false or nothing without them.
int GetNumberOfCollidedSprites(lua_State* state, GameObject& self);
int GetNumberOfCollidedCircles(lua_State* state, GameObject& self);
int GetNumberOfCollidedLineSegments(lua_State* state, GameObject& self);
int GetNumberOfCollidedTileMaps(lua_State* state, GameObject& self);
// (index, geometry) -> the other object, pushed as its own class.
int GetCollidedSprite(lua_State* state, GameObject& self);
// Present in the table; returns nothing.
int GetCollidedTileMap(lua_State* state, GameObject& self);
int IsCollidedWithSprite(lua_State* state, GameObject& self);
int IsCollidedWithSpriteLineSegment(lua_State* state, GameObject& self);
int IsCollidedWithSpriteCircle(lua_State* state, GameObject& self);
int IsCollidedWithLineSegment(lua_State* state, GameObject& self);
int IsCollidedWithCircle(lua_State* state, GameObject& self);
int IsCollidedWithTileMap(lua_State* state, GameObject& self);
// (own id [, other user id]) -> boolean.
int IsMyLineSegmentCollided(lua_State* state, GameObject& self);
int IsMyCircleCollided(lua_State* state, GameObject& self);
// A table of the positions of the matching cell entries, from 1.
int GetTileMapNewEntriesUsingBoundingRectangle(lua_State* state, GameObject& self);
// The script names of these four rows carry an underscore before Using that the C++ names lack, so
// scripts must call them by the table name.
int GetTileMapStaticEntriesUsingBoundingRectangle(lua_State* state, GameObject& self);
int GetTileMapNewEntriesUsingHotSpot(lua_State* state, GameObject& self);
int GetTileMapStaticEntriesUsingHotSpot(lua_State* state, GameObject& self);
// Index (and geometry) -> the result record as a table; nil without results.
int GetCollidedCircleData(lua_State* state, GameObject& self);
// The four result-record rows are in the game-object and sprite tables only; sounds, texts and
// cameras lose them through kWithoutResultRecordsLeftOut.
int GetCollidedLineSegmentData(lua_State* state, GameObject& self);
int GetCollidedTileMapData(lua_State* state, GameObject& self);
int GetCollidedSpriteData(lua_State* state, GameObject& self);
// RunScript with the constructor.
int RunScript(lua_State* state, GameObject& self);

using Core::Script::Call;
using Core::Script::Function;
using Core::Script::GetColor;
using Core::Script::GetPoint;
using Core::Script::GetVector;
using Core::Script::Method;
using Core::Script::MethodRow;
using Core::Script::Set;

// Maps each script name to the code that runs it. Function rows reach the hand-written rows
// declared above, while Method, Set, Call, GetPoint, GetVector and GetColor rows bind a GameObject
// member directly. DeriveRows carries this order into the derived tables, so a row inserted or
// moved here moves in every one of them. Names must match what scripts call, underscores included.
inline constexpr std::array kMethods{
    MethodRow{"ObjectFunction", Method<&GameObject::ObjectFunction>},
    MethodRow{"AddManagedObject", Function<GameObject, &AddManagedObject>},
    MethodRow{"Mount", Set<&GameObject::Mount>},
    MethodRow{"GetMount", Function<GameObject, &GetMount>},
    MethodRow{"UnMount", Set<&GameObject::UnMount>},
    MethodRow{"GetMountsCount", Call<&GameObject::GetMountsCount>},
    MethodRow{"IsMounted", Call<&GameObject::IsMounted>},
    MethodRow{"GetMountSupport", Call<&GameObject::GetMountSupport>},
    MethodRow{"GetLayer", Call<&GameObject::GetLayer>},
    MethodRow{"SetName", Set<&GameObject::SetName>},
    MethodRow{"GetName", Call<&GameObject::GetName>},
    MethodRow{"GetID", Call<&GameObject::GetID>},
    MethodRow{"SetLifeTime", Set<&GameObject::SetLifeTime>},
    MethodRow{"GetLifeTime", Call<&GameObject::GetLifeTime>},
    MethodRow{"GetAge", Call<&GameObject::GetAge>},
    MethodRow{"ResetAge", Call<&GameObject::ResetAge>},
    MethodRow{"SetVisible", Set<&GameObject::SetVisible>},
    MethodRow{"GetVisible", Call<&GameObject::GetVisible>},
    MethodRow{"Destroy", Call<&GameObject::Destroy>},
    MethodRow{"IsDestroyed", Call<&GameObject::IsDestroyed>},
    MethodRow{"SetPosition", Function<GameObject, &SetPosition>},
    MethodRow{"SetPositionX", Set<&GameObject::SetPositionX>},
    MethodRow{"SetPositionY", Set<&GameObject::SetPositionY>},
    MethodRow{"GetPosition", GetPoint<&GameObject::GetPosition>},
    MethodRow{"GetPositionX", Call<&GameObject::GetPositionX>},
    MethodRow{"GetPositionY", Call<&GameObject::GetPositionY>},
    MethodRow{"SetOldPosition", Function<GameObject, &SetOldPosition>},
    MethodRow{"SetZOrder", Set<&GameObject::SetZOrder>},
    MethodRow{"GetZOrder", Call<&GameObject::GetZOrder>},
    MethodRow{"SetRotationAngle", Set<&GameObject::SetRotationAngle>},
    MethodRow{"SetOldRotationAngle", Set<&GameObject::SetOldRotationAngle>},
    MethodRow{"GetRotationAngle", Call<&GameObject::GetRotationAngle>},
    MethodRow{"SetDirection", Function<GameObject, &SetDirection>},
    MethodRow{"SetDirectionX", Set<&GameObject::SetDirectionX>},
    MethodRow{"SetDirectionY", Set<&GameObject::SetDirectionY>},
    MethodRow{"GetDirection", GetVector<&GameObject::GetDirection>},
    MethodRow{"GetDirectionX", Function<GameObject, &GetDirectionX>},
    MethodRow{"GetDirectionY", Function<GameObject, &GetDirectionY>},
    MethodRow{"SetScale", Function<GameObject, &SetScale>},
    MethodRow{"SetScaleX", Set<&GameObject::SetScaleX>},
    MethodRow{"SetScaleY", Set<&GameObject::SetScaleY>},
    MethodRow{"GetScale", Function<GameObject, &GetScale>},
    MethodRow{"GetScaleX", Call<&GameObject::GetScaleX>},
    MethodRow{"GetScaleY", Call<&GameObject::GetScaleY>},
    MethodRow{"SetCenter", Function<GameObject, &SetCenter>},
    MethodRow{"SetCenterX", Set<&GameObject::SetCenterX>},
    MethodRow{"SetCenterY", Set<&GameObject::SetCenterY>},
    MethodRow{"GetCenter", GetPoint<&GameObject::GetCenter>},
    MethodRow{"GetCenterX", Function<GameObject, &GetCenterX>},
    MethodRow{"GetCenterY", Function<GameObject, &GetCenterY>},
    MethodRow{"SetModulationColor", Function<GameObject, &SetModulationColor>},
    MethodRow{"SetModulationR", Function<GameObject, &SetModulationR>},
    MethodRow{"SetModulationG", Function<GameObject, &SetModulationG>},
    MethodRow{"SetModulationB", Function<GameObject, &SetModulationB>},
    MethodRow{"GetModulationColor", GetColor<&GameObject::GetModulationColor>},
    MethodRow{"GetModulationR", Function<GameObject, &GetModulationR>},
    MethodRow{"GetModulationG", Function<GameObject, &GetModulationG>},
    MethodRow{"GetModulationB", Function<GameObject, &GetModulationB>},
    MethodRow{"SetOpacity", Set<&GameObject::SetOpacity>},
    MethodRow{"GetOpacity", Call<&GameObject::GetOpacity>},
    MethodRow{"AddCollision", Function<GameObject, &AddCollision>},
    MethodRow{"RemoveCollision", Call<&GameObject::RemoveCollision>},
    MethodRow{"ObjectInCollision", Call<&GameObject::ObjectInCollision>},
    MethodRow{"GetCollisionId", Call<&GameObject::GetCollisionId>},
    MethodRow{"GetCollisionObject", Call<&GameObject::GetCollisionObject>},
    MethodRow{"GetTileMapCollisionObject", Call<&GameObject::GetTileMapCollisionObject>},
    MethodRow{"AddPhysicalProperties", Function<GameObject, &AddPhysicalProperties>},
    MethodRow{"RemovePhysicalProperties", Function<GameObject, &RemovePhysicalProperties>},
    MethodRow{"SetMassProperties", Function<GameObject, &SetMassProperties>},
    MethodRow{"GetMassProperties", Function<GameObject, &GetMassProperties>},
    MethodRow{"GetCenterOfMass", Function<GameObject, &GetCenterOfMass>},
    MethodRow{"SetVelocity", Function<GameObject, &SetVelocity>},
    MethodRow{"GetVelocity", Function<GameObject, &GetVelocity>},
    MethodRow{"SetAngularVelocity", Function<GameObject, &SetAngularVelocity>},
    MethodRow{"GetAngularVelocity", Function<GameObject, &GetAngularVelocity>},
    MethodRow{"SetSpeed", Function<GameObject, &SetSpeed>},
    MethodRow{"GetSpeed", Function<GameObject, &GetSpeed>},
    MethodRow{"SetVelocityDirection", Function<GameObject, &SetVelocityDirection>},
    MethodRow{"GetVelocityDirection", Function<GameObject, &GetVelocityDirection>},
    MethodRow{"AddForce", Function<GameObject, &AddForce>},
    MethodRow{"RemoveForce", Function<GameObject, &RemoveForce>},
    MethodRow{"RemoveAllForces", Function<GameObject, &RemoveAllForces>},
    MethodRow{"GetPhysicsId", Call<&GameObject::GetPhysicsId>},
    MethodRow{"GetNetworkKeyboard", Function<GameObject, &GetNetworkKeyboard>},
    MethodRow{"GetNetworkMouse", Function<GameObject, &GetNetworkMouse>},
    MethodRow{"GetNetworkOwner", Function<GameObject, &GetNetworkOwner>},
    MethodRow{"ChangeNetworkOwner", Function<GameObject, &ChangeNetworkOwner>},
    MethodRow{"GetNumberOfCollidedSprites", Function<GameObject, &GetNumberOfCollidedSprites>},
    MethodRow{"GetNumberOfCollidedCircles", Function<GameObject, &GetNumberOfCollidedCircles>},
    MethodRow{"GetNumberOfCollidedLineSegments", Function<GameObject, &GetNumberOfCollidedLineSegments>},
    MethodRow{"GetNumberOfCollidedTileMaps", Function<GameObject, &GetNumberOfCollidedTileMaps>},
    MethodRow{"GetCollidedSprite", Function<GameObject, &GetCollidedSprite>},
    MethodRow{"GetCollidedTileMap", Function<GameObject, &GetCollidedTileMap>},
    MethodRow{"IsCollidedWithSprite", Function<GameObject, &IsCollidedWithSprite>},
    MethodRow{"IsCollidedWithSpriteLineSegment", Function<GameObject, &IsCollidedWithSpriteLineSegment>},
    MethodRow{"IsCollidedWithSpriteCircle", Function<GameObject, &IsCollidedWithSpriteCircle>},
    MethodRow{"IsCollidedWithLineSegment", Function<GameObject, &IsCollidedWithLineSegment>},
    MethodRow{"IsCollidedWithCircle", Function<GameObject, &IsCollidedWithCircle>},
    MethodRow{"IsCollidedWithTileMap", Function<GameObject, &IsCollidedWithTileMap>},
    MethodRow{"IsMyLineSegmentCollided", Function<GameObject, &IsMyLineSegmentCollided>},
    MethodRow{"IsMyCircleCollided", Function<GameObject, &IsMyCircleCollided>},
    MethodRow{"GetTileMapNewEntries_UsingBoundingRectangle",
              Function<GameObject, &GetTileMapNewEntriesUsingBoundingRectangle>},
    MethodRow{"GetTileMapStaticEntries_UsingBoundingRectangle",
              Function<GameObject, &GetTileMapStaticEntriesUsingBoundingRectangle>},
    MethodRow{"GetTileMapNewEntries_UsingHotSpot", Function<GameObject, &GetTileMapNewEntriesUsingHotSpot>},
    MethodRow{"GetTileMapStaticEntries_UsingHotSpot", Function<GameObject, &GetTileMapStaticEntriesUsingHotSpot>},
    MethodRow{"GetCollidedCircleData", Function<GameObject, &GetCollidedCircleData>},
    MethodRow{"GetCollidedLineSegmentData", Function<GameObject, &GetCollidedLineSegmentData>},
    MethodRow{"GetCollidedTileMapData", Function<GameObject, &GetCollidedTileMapData>},
    MethodRow{"GetCollidedSpriteData", Function<GameObject, &GetCollidedSpriteData>},
    MethodRow{"SetScript", Set<&GameObject::SetScript>},
    MethodRow{"RunScript", Function<GameObject, &RunScript>},
};
// Pins the row count at 111. Adding or removing a row breaks the build until this number changes,
// so the derived tables' sizes change only knowingly.
static_assert(kMethods.size() == 111);

// The tagged network values every derived table adds after the game-object
// rows it keeps.
inline constexpr std::array kNetworkDataMethods{
    MethodRow{"SaveNetworkData", Method<&GameObject::SaveNetworkData>},
    MethodRow{"LoadNetworkData", Method<&GameObject::LoadNetworkData>},
};

// The start of the derived tables: the game-object rows without those named
// here, then the network values. Sprites keep the result records.
inline constexpr std::array<std::string_view, 1> kSpriteLeftOut{"ChangeNetworkOwner"};
// The names are script names from kMethods. ChangeNetworkOwner is in both lists, so no derived
// table has it, and only this list also drops the four result-record rows.
inline constexpr std::array<std::string_view, 5> kWithoutResultRecordsLeftOut{
    "ChangeNetworkOwner", "GetCollidedCircleData", "GetCollidedLineSegmentData", "GetCollidedTileMapData",
    "GetCollidedSpriteData"};
// By the rule above, sprites get 111 - 1 = 110 game-object rows followed by the two network rows,
// 112 in all. The second list gives 111 - 5 + 2 = 108. Both calls pass an empty row list as the
// third argument.
inline constexpr auto kSpriteBaseMethods =
    Core::Script::DeriveRows(kMethods, kSpriteLeftOut, std::array<MethodRow, 0>{}, kNetworkDataMethods);
// Sounds, texts and cameras.
inline constexpr auto kWithoutResultRecordsBaseMethods = Core::Script::DeriveRows(
    kMethods, kWithoutResultRecordsLeftOut, std::array<MethodRow, 0>{}, kNetworkDataMethods);

} // namespace Kelvane::GameObjectScriptRows
