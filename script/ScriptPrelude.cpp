#include "script/LuaScript.h"

// The constructors the engine calls by name to make the script's value and
// record tables, in the master globals. Any script may shadow them with its
// own; the engine falls back to a bare table with the right className when
// one fails.
const char* const LuaScript::kPrelude = R"lua(
function CreatePoint()
    return {className = "Point2D", X = 0, Y = 0}
end

function CreateVector()
    return {className = "Vector2D", X = 0, Y = 0}
end

function CreateColor()
    return {className = "Color", R = 0, G = 0, B = 0, A = 1}
end

function CreateSize()
    return {className = "Size", Width = 0, Height = 0}
end

function CreateMatrix()
    return {className = "Matrix",
            Ma00 = 1, Ma01 = 0, Ma02 = 0,
            Ma10 = 0, Ma11 = 1, Ma12 = 0,
            Ma20 = 0, Ma21 = 0, Ma22 = 1}
end

-- Collision result records, filled field by field by the collision engine.
local function RecordConstructor(className)
    return function()
        return {className = className}
    end
end

CreateBRECT_C = RecordConstructor("BRECT_C")
CreateCIR_C = RecordConstructor("CIR_C")
CreateLNS_C = RecordConstructor("LNS_C")
CreateDGEO_C = RecordConstructor("DGEO_C")
CreateTMAP_C = RecordConstructor("TMAP_C")
CreateTMAP_DATA = RecordConstructor("TMAP_DATA")
CreateTMAP_DATA_BASE = RecordConstructor("TMAP_DATA_BASE")

function CreateArrayTable(t, a, b, c, d)
    t[1], t[2], t[3], t[4] = a, b, c, d
    return t
end

function CreateArrayTableVar(t, ...)
    local values = {...}
    for i = 1, select("#", ...) do
        t[i] = values[i]
    end
    return t
end
)lua";
