/*
 * Hands out the one process-wide Vorbis decoder table, built on first call.
 */
#include "sound/VorbisFileTable.h"

VorbisFileTable& GetVorbisFileTable()
{
    static VorbisFileTable table;
    return table;
}
