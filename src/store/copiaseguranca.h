#pragma once

#include <QString>

// The daily copies of the reminder file, kept in the folder "backups" beside it as dados-yyyy-mm-dd.mdb.
namespace copiaseguranca {

// How many daily copies are kept; older ones are removed after a new copy succeeds.
inline constexpr int mantidas = 7;

// The folder of the copies of the current reminder file.
QString pasta();

// Today's copy of the current reminder file, whether or not it exists yet.
QString dehoje();

// Makes today's copy unless it exists: a consistent snapshot taken through the engine (never a plain file copy
// of a file another program may be writing), checked before it is taken, written under a temporary name, flushed
// to the disk and only then given its final name. Nothing is done when there is no reminder file yet. Returns an
// empty text on success or when nothing was needed, otherwise what went wrong; the reminder file is never
// changed either way.
QString diaria();

} // namespace copiaseguranca
