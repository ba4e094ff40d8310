// SPDX-License-Identifier: GPL-3.0-or-later
// Intentionally empty: the libraries built from this file exist only to compile the Qt headers once for the
// tests. They link no test library, whose definitions name each test's own folder and would make a compiled
// header unusable by every test but one.
