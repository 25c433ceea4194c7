// The program that owns the test programs' shared precompiled header (see cmake/rpt.cmake). It has
// no cases of its own; building it makes the header that every test program reuses.
