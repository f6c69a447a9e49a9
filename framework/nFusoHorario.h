#pragma once

// Reads the local time zone once for the whole run: with TZ unset the C library looks at /etc/localtime
// again on every conversion of a wall-clock time (microseconds each, and the agenda converts one per
// occurrence); naming that same file in TZ keeps the zone and makes the conversions cheap. A TZ already
// set is left alone. Call at the start of main, before any thread.
void nFixarFusoHorario();
