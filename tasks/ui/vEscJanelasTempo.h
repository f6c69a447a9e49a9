#pragma once

// The time screens' windows: "Verificar Total Horas" with its colours and double click, the "Total
// Horas" button of the time registration and the registration opened modally from the check.
// Installed (load) or removed with the task window library.
void vescRegistrarJanelasTempo(bool load);
