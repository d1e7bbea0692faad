#pragma once

// Script bindings: how engine classes answer to scripts by name.
//
// A class's binding table is constexpr data: its script class name, method
// rows {name, callable} and property rows {name, getter, setter}. The first
// push of an object with a table builds the metatable registry[className]
// from it; every later push of that name shares it. Reading a method name
// gives its callable, reading a property name calls the getter, anything else
// reads nil; assigning a property calls its setter, assigning anything else is
// a script error. Calls check their self: a missing, foreign, destroyed or
// other-class object is a script error naming the class and the method.
//
// Engine objects (Core::Base) cross by handle number and stay owned by the
// engine (Core::PushObject); other types cross by value
// (Core::Script::PushValue), owned by the script and destroyed by its
// collector, or as a part of an engine object (Core::Script::PushPart).
//
// Every function Lua calls (the thunks here, metamethods, chunk readers and
// writers) follows these rules. Lua errors are C++ exceptions in this build,
// so locals are destroyed when a luaL_check* raises: never catch (...) where
// a Lua error can pass, never declare them noexcept. A std::exception thrown
// by a row becomes a script error carrying its what(). Rows read their number
// and string arguments through NumberArgument and StringArgument: an entry
// given too few arguments or one of the wrong kind does nothing, returns
// nothing, and the script goes on. Outside a protected
// call only non-raising calls are made (lua_type, lua_tonumber, lua_rawget,
// lua_rawset) or lua_pcall/lua_cpcall. Every lua_checkstack is checked; on
// refusal nothing is pushed and the caller gets 0 or false. Numbers become
// integers only through CheckedInt: a double is checked before it is
// converted.
//
// How a class gets its table:
// 1. Write one constexpr table in <layer>/<Class>_bindings.cpp, rows in the
//    order the class's script operations are listed:
//
//        constexpr std::array kSpriteMethods{
//            MethodRow{"SetName", Set<&Sprite::SetName>},      // shapes
//            MethodRow{"GetPosition", GetPoint<&Sprite::GetPosition>},
//            MethodRow{"Mount", Method<&Sprite::Mount>},       // int F(lua_State*)
//            MethodRow{"Clone", Function<Sprite, &Clone>},     // int f(lua_State*, Sprite&)
//        };
//        constexpr std::array kSpriteProperties{Property<&Sprite::alpha>("alpha")};
//        constexpr BindingTable kSpriteTable{"Sprite", kSpriteMethods, kSpriteProperties};
//
//    A class scripts see under its own name but with no names to call has
//    a table of the name alone: BindingTable{"GravityForce", {}}.
// 2. Override PushToScript to push with it: Core::PushObject(state, this,
//    kSpriteTable), or PushValue for a type that is not a Core::Base. A
//    derived class's table is its base's rows with some replaced and some
//    added, built by DeriveRows, never copied by hand:
//
//        constexpr auto kButtonMethods = DeriveRows(kControlMethods,
//            std::array{MethodRow{"SetPosition", Method<&Button::SetPosition>}},
//            std::array<MethodRow, 0>{});
// 3. The layer's tests assert that AuditTable(table) is empty and that the
//    row count matches the class's list, and make one scripted call per row
//    shape the table uses.
// 4. A creatable class is added to its layer's RegisterClasses() and taken
//    off the pending list of the class-registration audit.

#include "core/Base.h"
#include "core/ScriptValues.h"

#include <lua.hpp>

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Core::Script {

struct MethodRow
{
    const char* name;
    lua_CFunction function;
};

struct PropertyRow
{
    const char* name;
    lua_CFunction getter;
    lua_CFunction setter;
};

struct BindingTable
{
    const char* className;
    std::span<const MethodRow> methods;
    std::span<const PropertyRow> properties = {};
};

// Every class that keeps the plain object push; scripts see no names on it.
inline constexpr BindingTable kObjectTable{"Object", {}, {}};

// Problems of a table, one line each: an empty class name, rows without a
// name or a callable. Empty for a sound table.
std::vector<std::string> AuditTable(const BindingTable& table);

namespace Detail {

template <std::size_t L>
constexpr bool Names(const std::array<std::string_view, L>& list, std::string_view name)
{
    for (const std::string_view entry : list) {
        if (entry == name)
            return true;
    }
    return false;
}

} // namespace Detail

// A derived class's rows: the base rows in their order without those named
// in leftOut, those named in replaced taking the replacement's callables,
// then the added rows. A left-out name the base does not hold exactly once,
// a replaced name it does not have, a name left out twice, or one both left
// out and replaced stops the build.
template <typename Row, std::size_t B, std::size_t L, std::size_t R, std::size_t A>
constexpr std::array<Row, B - L + A> DeriveRows(const std::array<Row, B>& base,
                                                const std::array<std::string_view, L>& leftOut,
                                                const std::array<Row, R>& replaced,
                                                const std::array<Row, A>& added)
{
    static_assert(L <= B, "more rows left out than the base has");
    for (std::size_t i = 0; i < L; ++i) {
        std::size_t found = 0;
        for (const Row& row : base)
            found += leftOut[i] == row.name ? 1 : 0;
        if (found != 1)
            throw "DeriveRows: a left-out name stands not once in the base table";
        for (std::size_t j = 0; j < i; ++j) {
            if (leftOut[j] == leftOut[i])
                throw "DeriveRows: a row left out twice";
        }
    }
    std::array<Row, B - L + A> rows{};
    std::size_t count = 0;
    for (const Row& row : base) {
        if (!Detail::Names(leftOut, row.name))
            rows[count++] = row;
    }
    for (const Row& replacement : replaced) {
        if (Detail::Names(leftOut, replacement.name))
            throw "DeriveRows: a replaced row is also left out";
        bool found = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (std::string_view(rows[i].name) == replacement.name) {
                rows[i] = replacement;
                found = true;
            }
        }
        if (!found)
            throw "DeriveRows: a replaced row names nothing in the base table";
    }
    for (const Row& row : added)
        rows[count++] = row;
    return rows;
}

// The same without leaving rows out.
template <typename Row, std::size_t B, std::size_t R, std::size_t A>
constexpr std::array<Row, B + A> DeriveRows(const std::array<Row, B>& base,
                                            const std::array<Row, R>& replaced,
                                            const std::array<Row, A>& added)
{
    return DeriveRows(base, std::array<std::string_view, 0>{}, replaced, added);
}

// A derived class's rows in the order its own list gives them: its own rows
// first (each standing in for the base row of its name, if there is one),
// then the base rows it neither replaces nor leaves out, in their order. N
// is the expected count; another count, or a left-out name the base does not
// have, stops the build.
template <std::size_t N, typename Row, std::size_t O, std::size_t B, std::size_t L>
constexpr std::array<Row, N> DeriveRows(const std::array<Row, O>& own, const std::array<Row, B>& base,
                                        const std::array<std::string_view, L>& leftOut)
{
    std::array<std::string_view, O> ownNames{};
    for (std::size_t i = 0; i < O; ++i)
        ownNames[i] = own[i].name;
    std::array<std::string_view, B> baseNames{};
    for (std::size_t i = 0; i < B; ++i)
        baseNames[i] = base[i].name;
    for (const std::string_view name : leftOut) {
        if (!Detail::Names(baseNames, name))
            throw "DeriveRows: a left-out row names nothing in the base table";
    }
    std::array<Row, N> rows{};
    std::size_t count = 0;
    for (const Row& row : own) {
        if (count == N)
            throw "DeriveRows: more rows than the count given";
        rows[count++] = row;
    }
    for (const Row& row : base) {
        if (Detail::Names(ownNames, row.name) || Detail::Names(leftOut, row.name))
            continue;
        if (count == N)
            throw "DeriveRows: more rows than the count given";
        rows[count++] = row;
    }
    if (count != N)
        throw "DeriveRows: fewer rows than the count given";
    return rows;
}

namespace Detail {

// What a script-owned value needs beyond its bytes. Its address is the
// value's type tag.
struct ValueOps
{
    void (*destroy)(void* value);
    // Pushes a copy on another thread; null for a type that cannot be copied.
    bool (*copy)(lua_State* state, const void* value, const BindingTable& table);
};

// The head of every engine userdata; a script-owned value follows it.
struct Userdata
{
    const BindingTable* table;
    const ValueOps* ops; // the value's type; null for an engine object
    ScriptHandle handle; // the object's handle number; 0 for a value
};

inline void* Payload(Userdata* userdata)
{
    return userdata + 1;
}

// Pushes a userdata of the table's class with room for payloadSize bytes
// after the head, and its metatable; null (nothing pushed) when the stack
// cannot grow.
Userdata* NewUserdata(lua_State* state, const BindingTable& table, std::size_t payloadSize);
// The engine userdata at position (its metatable carries the engine's mark),
// or null for anything else. Never raises.
Userdata* ToUserdata(lua_State* state, int position);
// The live object a userdata stands for, or null.
Base* ToBase(const Userdata& userdata);
// The userdata at position 1 when it was pushed with the table the running
// row belongs to (its metatable is the one the row was made for), so that
// its class is known; null otherwise. Never raises.
Userdata* ToRowUserdata(lua_State* state);
// Raises the script error for a self at position 1 that the running row
// cannot take, naming the row's class and name.
int RaiseSelfError(lua_State* state);

template <typename T>
void DestroyValue(void* value)
{
    static_cast<T*>(value)->~T();
}

template <typename T>
bool PushValueCopy(lua_State* state, const void* value, const BindingTable& table);

template <typename T>
inline constexpr ValueOps kValueOps{
    &DestroyValue<T>,
    std::is_nothrow_copy_constructible_v<T> ? &PushValueCopy<T> : nullptr,
};

// The payload of a part of an engine object (PushPart): how to find the part
// in its owner, and the owner's handle, which the userdata's head repeats.
template <typename T>
struct Part
{
    T* (*find)(Base& owner);
    ScriptHandle owner;
};

template <typename T>
bool PushPartCopy(lua_State* state, const void* part, const BindingTable& table);

// Another state gets the same part of the same owner.
template <typename T>
inline constexpr ValueOps kPartOps{&DestroyValue<Part<T>>, &PushPartCopy<T>};

// The value of class T a userdata holds or, for a part, finds in its owner;
// null for anything else and for a part whose owner is gone or lacks it.
template <typename T>
T* ToValue(Userdata& userdata)
{
    if (userdata.ops == &kValueOps<T>)
        return static_cast<T*>(Payload(&userdata));
    if (userdata.ops != &kPartOps<T>)
        return nullptr;
    Base* owner = ToBase(userdata);
    return owner ? static_cast<Part<T>*>(Payload(&userdata))->find(*owner) : nullptr;
}

} // namespace Detail

// Pushes value as a new userdata owned by the script: the value lives in the
// userdata and the collector destroys it. The way non-engine types (math
// values, rectangles) cross into scripts. False (nothing pushed) when the
// stack cannot grow.
template <typename T>
bool PushValue(lua_State* state, T value, const BindingTable& table)
{
    static_assert(!std::is_base_of_v<Base, T>, "engine objects cross by handle: use Core::PushObject");
    static_assert(std::is_nothrow_move_constructible_v<T>);
    static_assert(alignof(T) <= alignof(Detail::Userdata));
    Detail::Userdata* userdata = Detail::NewUserdata(state, table, sizeof(T));
    if (!userdata)
        return false;
    new (Detail::Payload(userdata)) T(std::move(value));
    userdata->ops = &Detail::kValueOps<T>;
    return true;
}

// Pushes a part of an engine object, a value of class T that the object
// owns, as the object itself: the script reads and changes the engine's
// value, found afresh in the owner at every use, and the part no longer
// exists once the owner is gone or find gives null. False (nothing pushed)
// when the stack cannot grow.
template <typename T>
bool PushPart(lua_State* state, Base& owner, T* (*find)(Base& owner), const BindingTable& table)
{
    const Detail::Part<T> part{find, owner.GetScriptHandle()};
    return Detail::PushPartCopy<T>(state, &part, table);
}

template <typename T>
bool Detail::PushPartCopy(lua_State* state, const void* part, const BindingTable& table)
{
    Userdata* userdata = NewUserdata(state, table, sizeof(Part<T>));
    if (!userdata)
        return false;
    const auto& copied = *new (Payload(userdata)) Part<T>(*static_cast<const Part<T>*>(part));
    userdata->ops = &kPartOps<T>;
    userdata->handle = copied.owner;
    return true;
}

template <typename T>
bool Detail::PushValueCopy(lua_State* state, const void* value, const BindingTable& table)
{
    return PushValue<T>(state, *static_cast<const T*>(value), table);
}

// The object or value of class T at position: null for nothing there, a
// value that is not an engine userdata, an object of another class or one
// that no longer exists. Rows use it for their object arguments.
template <typename T>
T* ToObject(lua_State* state, int position)
{
    Detail::Userdata* userdata = Detail::ToUserdata(state, position);
    if (!userdata)
        return nullptr;
    if constexpr (std::is_base_of_v<Base, T>)
        return dynamic_cast<T*>(Detail::ToBase(*userdata));
    else
        return Detail::ToValue<T>(*userdata);
}

// A script number as an int, truncated toward zero. It is checked as a
// double first, since converting NaN, an infinity or a number beyond the int
// range is undefined: those give nothing, as does a value that is not a
// number. Every row that turns a script number into an integer reads it
// through one of these.
constexpr std::optional<int> CheckedInt(double value)
{
    // NaN fails both comparisons.
    if (!(value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0))
        return std::nullopt;
    return static_cast<int>(value);
}

inline std::optional<int> CheckedInt(lua_State* state, int position)
{
    if (!lua_isnumber(state, position))
        return std::nullopt;
    return CheckedInt(lua_tonumber(state, position));
}

// What the argument readers below throw for an argument that is missing or
// of the wrong kind. The row's thunk answers it by returning nothing, so a
// row reads its arguments before it changes anything.
struct WrongArgument
{
};

// The number at position; a string that converts is one.
inline lua_Number NumberArgument(lua_State* state, int position)
{
    if (!lua_isnumber(state, position))
        throw WrongArgument{};
    return lua_tonumber(state, position);
}

// The same, or fallback when nothing or nil stands there.
inline lua_Number NumberArgument(lua_State* state, int position, lua_Number fallback)
{
    return lua_isnoneornil(state, position) ? fallback : NumberArgument(state, position);
}

// The string at position, and its length when asked; a number is one, as
// its text.
inline const char* StringArgument(lua_State* state, int position, std::size_t* length = nullptr)
{
    if (!lua_isstring(state, position))
        throw WrongArgument{};
    return lua_tolstring(state, position, length);
}

// The object pushed as its own class (its PushToScript), for a row whose
// result is an object or nothing: no result for null. The number of values
// pushed.
inline int PushOwnClass(lua_State* state, Base* object)
{
    if (!object)
        return 0;
    const int top = lua_gettop(state);
    object->PushToScript(state);
    return lua_gettop(state) - top;
}

// Pushes on to a copy of the engine userdata at position of from: the same
// engine object pushed again through its PushToScript, or a new copy of a
// script-owned value. False, nothing pushed, for anything else (a foreign
// userdata, a destroyed object, a value that cannot be copied). Never raises
// except when memory runs out.
bool CopyUserdata(lua_State* from, int position, lua_State* to);

namespace Detail {

template <typename F>
struct Member;
template <typename R, typename C, typename... A>
struct Member<R (C::*)(A...)>
{
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct Member<R (C::*)(A...) const> : Member<R (C::*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct Member<R (C::*)(A...) noexcept> : Member<R (C::*)(A...)>
{
};
template <typename R, typename C, typename... A>
struct Member<R (C::*)(A...) const noexcept> : Member<R (C::*)(A...)>
{
};

template <auto F>
using ClassOf = typename Member<decltype(F)>::Class;
template <auto F>
using ResultOf = typename Member<decltype(F)>::Result;
template <auto F>
using ArgumentOf = std::remove_cvref_t<std::tuple_element_t<0, typename Member<decltype(F)>::Arguments>>;

template <typename F>
struct Field;
template <typename T, typename C>
struct Field<T C::*>
{
    using Class = C;
    using Type = T;
};

// The self of a row of class T, or null as ToObject gives it. A self pushed
// with the row's own table needs no class check: a table's rows are of its
// class or a base, and only objects of that class push with it.
template <typename T>
T* ToSelf(lua_State* state)
{
    Userdata* userdata = ToRowUserdata(state);
    if (!userdata)
        return ToObject<T>(state, 1);
    if constexpr (std::is_base_of_v<Base, T>) {
        Base* object = ToBase(*userdata);
        assert(dynamic_cast<T*>(object) == static_cast<T*>(object) && "an object pushed with another class's table");
        return static_cast<T*>(object);
    } else {
        return ToValue<T>(*userdata);
    }
}

// Every row runs through this: self at position 1 is checked and, for
// methods, removed, so the row's first argument is at position 1.
template <typename T, int (*Body)(lua_State*, T&), bool KeepSelf>
int Thunk(lua_State* state)
{
    T* self = ToSelf<T>(state);
    if (!self)
        return RaiseSelfError(state);
    if constexpr (!KeepSelf)
        lua_remove(state, 1);
    try {
        return Body(state, *self);
    } catch (const WrongArgument&) {
        return 0;
    } catch (const std::exception& error) {
        lua_pushstring(state, error.what());
    }
    return lua_error(state);
}

template <typename V>
int PushResult(lua_State* state, const V& value)
{
    if constexpr (std::is_same_v<V, bool>) {
        lua_pushboolean(state, value);
    } else if constexpr (std::is_enum_v<V>) {
        lua_pushinteger(state, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_integral_v<V>) {
        lua_pushinteger(state, static_cast<lua_Integer>(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        lua_pushnumber(state, static_cast<lua_Number>(value));
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<Base, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        if (!value) {
            lua_pushnil(state);
            return 1;
        }
        const int top = lua_gettop(state);
        const_cast<std::remove_cv_t<std::remove_pointer_t<V>>*>(value)->PushToScript(state);
        return lua_gettop(state) - top;
    } else if constexpr (std::is_convertible_v<const V&, const char*>) {
        if (!value)
            lua_pushnil(state);
        else
            lua_pushstring(state, value);
    } else {
        static_assert(std::is_convertible_v<const V&, std::string_view>, "no script form for this result");
        const std::string_view text(value);
        lua_pushlstring(state, text.data(), text.size());
    }
    return 1;
}

template <typename A>
A ReadArgument(lua_State* state, int position)
{
    if constexpr (std::is_same_v<A, bool>) {
        return lua_toboolean(state, position) != 0;
    } else if constexpr (std::is_same_v<A, float>) {
        return ToFloat(NumberArgument(state, position));
    } else if constexpr (std::is_floating_point_v<A>) {
        return static_cast<A>(NumberArgument(state, position));
    } else if constexpr (std::is_same_v<A, const char*>) {
        return StringArgument(state, position);
    } else {
        std::size_t length = 0;
        const char* text = StringArgument(state, position, &length);
        return A(text, length);
    }
}

template <auto F>
int InvokeMethod(lua_State* state, ClassOf<F>& self)
{
    return (self.*F)(state);
}

template <auto F>
int InvokeCall(lua_State* state, ClassOf<F>& self)
{
    if constexpr (std::is_void_v<ResultOf<F>>) {
        (self.*F)();
        return 0;
    } else {
        return PushResult(state, (self.*F)());
    }
}

template <auto F>
int InvokeSet(lua_State* state, ClassOf<F>& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    using A = ArgumentOf<F>;
    if constexpr (std::is_pointer_v<A> && std::is_base_of_v<Base, std::remove_cv_t<std::remove_pointer_t<A>>>) {
        if (auto* object = ToObject<std::remove_cv_t<std::remove_pointer_t<A>>>(state, 1))
            (self.*F)(object);
    } else if constexpr (std::is_enum_v<A> || (std::is_integral_v<A> && !std::is_same_v<A, bool>)) {
        // A number outside the int range sets nothing.
        if (const std::optional<int> value = CheckedInt(NumberArgument(state, 1)))
            (self.*F)(static_cast<A>(*value));
    } else {
        (self.*F)(ReadArgument<A>(state, 1));
    }
    return 0;
}

// The components of a point, vector or colour, in field order.
template <std::size_t N, typename V>
std::array<double, N> Components(const V& value)
{
    if constexpr (N == 2) {
        const auto& [x, y] = value;
        return {static_cast<double>(x), static_cast<double>(y)};
    } else {
        const auto& [r, g, b, a] = value;
        return {static_cast<double>(r), static_cast<double>(g), static_cast<double>(b), static_cast<double>(a)};
    }
}

template <auto F, const ValueKind& Kind>
int InvokeGetValue(lua_State* state, ClassOf<F>& self)
{
    const auto components = Components<static_cast<std::size_t>(Kind.fieldCount)>((self.*F)());
    return PushScriptValue(state, Kind, components.data()) != 0 ? 1 : 0;
}

template <auto F, const ValueKind& Kind>
int InvokeSetValue(lua_State* state, ClassOf<F>& self)
{
    if (lua_gettop(state) < 1)
        return 0;
    using A = ArgumentOf<F>;
    if constexpr (Kind.fieldCount == 2) {
        const Point point = ScriptToPoint(state, 1);
        (self.*F)(A{point.x, point.y});
    } else {
        const Color color = ScriptToColor(state, 1);
        (self.*F)(A{color.r, color.g, color.b, color.a});
    }
    return 0;
}

template <auto F>
int InvokeGetField(lua_State* state, typename Field<decltype(F)>::Class& self)
{
    using T = typename Field<decltype(F)>::Type;
    if constexpr (std::is_same_v<T, float>)
        return GetFloatField(state, &(self.*F));
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>)
        return GetBoolField(state, &(self.*F));
    else
        return GetIntField(state, &(self.*F));
}

template <auto F>
int InvokeSetField(lua_State* state, typename Field<decltype(F)>::Class& self)
{
    using T = typename Field<decltype(F)>::Type;
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> ||
                      std::is_same_v<T, std::int32_t>,
                  "properties are float, bool or byte, and int32 fields");
    if constexpr (std::is_same_v<T, float>)
        return SetFloatField(state, &(self.*F));
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t>)
        return SetBoolField(state, &(self.*F));
    else
        return SetIntField(state, &(self.*F));
}

} // namespace Detail

// Row callables. Each checks self and runs the row with the first argument
// at position 1.

// int T::F(lua_State*): the row does its own argument work.
template <auto F>
inline constexpr lua_CFunction Method = &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeMethod<F>, false>;

// int f(lua_State*, T& self), a free function of the bindings file.
template <typename T, int (*F)(lua_State*, T&)>
inline constexpr lua_CFunction Function = &Detail::Thunk<T, F, false>;

// A property getter or setter of the same shape: self stays at position 1,
// the key at 2 and, for a setter, the value at 3.
template <typename T, int (*F)(lua_State*, T&)>
inline constexpr lua_CFunction PropertyFunction = &Detail::Thunk<T, F, true>;

// A call without arguments; pushes the result when there is one (number,
// boolean, string, or an engine object pushed as its class, nil for null).
// The shape of every plain getter.
template <auto F>
inline constexpr lua_CFunction Call = &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeCall<F>, false>;

// A setter of one number, boolean, string or engine object. Without an
// argument it does nothing; an object argument of another class, or one that
// no longer exists, does nothing either, and so does an integer argument
// that CheckedInt refuses.
template <auto F>
inline constexpr lua_CFunction Set = &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeSet<F>, false>;

// Getters of a point, vector or colour (any value with public x, y or r, g,
// b, a members), pushed as "Point2D", "Vector2D" or "Color".
template <auto F>
inline constexpr lua_CFunction GetPoint =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeGetValue<F, kPointKind>, false>;
template <auto F>
inline constexpr lua_CFunction GetVector =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeGetValue<F, kVectorKind>, false>;
template <auto F>
inline constexpr lua_CFunction GetColor =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeGetValue<F, kColorKind>, false>;

// Setters of a point, vector or colour read with ScriptToPoint or
// ScriptToColor; the parameter is built from the components. Without an
// argument they do nothing.
template <auto F>
inline constexpr lua_CFunction SetPoint =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeSetValue<F, kPointKind>, false>;
template <auto F>
inline constexpr lua_CFunction SetVector =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeSetValue<F, kVectorKind>, false>;
template <auto F>
inline constexpr lua_CFunction SetColor =
    &Detail::Thunk<Detail::ClassOf<F>, &Detail::InvokeSetValue<F, kColorKind>, false>;

// A property row over a float, bool or byte, or int32 field.
template <auto F>
constexpr PropertyRow Property(const char* name)
{
    using T = typename Detail::Field<decltype(F)>::Class;
    return {name, PropertyFunction<T, &Detail::InvokeGetField<F>>, PropertyFunction<T, &Detail::InvokeSetField<F>>};
}

} // namespace Core::Script
