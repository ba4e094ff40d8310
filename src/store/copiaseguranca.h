// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The daily copies of the reminder file, kept in the folder "backups" beside it as dados-yyyy-mm-dd.mdb.
namespace copiaseguranca {

// How many daily copies are kept at least; older ones are removed after a new copy succeeds, except those that
// copies of an empty or newly created file would push out (see diaria).
inline constexpr int mantidas = 7;

// The folder of the copies of the current reminder file.
QString pasta();

// Today's copy of the current reminder file, whether or not it exists yet.
QString dehoje();

// Makes today's copy unless it exists: a consistent snapshot taken through the engine (never a plain file copy
// of a file another program may be writing), checked before it is taken, written under a temporary name, flushed
// to the disk and only then given its final name. Nothing is copied when there is no reminder file yet. Partial
// copies left by an interrupted start, of any day, are removed first.
//
// Rotation keeps the copy just made, the 7 newest copies, the 7 newest that hold reminders (so copies of an empty
// file never push those out) and, once a new file has taken the place of a lost one (registrarrecriacao), every
// copy of the earlier file that holds reminders.
//
// Returns an empty text when all went well or nothing was needed, otherwise what the user should be told: that
// today's copy could not be made and why, or that the computer's date is earlier than the newest copy's. The
// reminder file is never changed either way.
QString diaria();

// Whether the folder holds any finished copy.
bool existemcopias();

// Notes in the folder that a new, empty reminder file was created today in the place of a lost one: the copies
// dated up to today are of the earlier file, and those holding reminders are kept until the user removes the note.
void registrarrecriacao();

} // namespace copiaseguranca
