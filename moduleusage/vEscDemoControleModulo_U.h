#pragma once
// The demo's monthly job: "Gerar Apontamentos Módulos" for the demo month, with its records listed.
void vEscRegistrarDemoControleModulo(bool load);
