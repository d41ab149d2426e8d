// The arithmetic of the formula operators and the functions of plain numbers.
// Failures follow one rule: a fixed message (once per pass), a fixed
// substitute result and a stop of the running evaluation.
#pragma once

#include <cstdint>

double FormulaAdd(double a, double b);
double FormulaSubtract(double a, double b);
double FormulaMultiply(double a, double b);
double FormulaDivide(double a, double b);
double FormulaPower(double a, double b);

enum class ScalarResult { Ok, Failed, Unsupported };

// Computes function `code` over `args` (count as the function table says).
// Failed: the evaluation fails without a message of its own.
ScalarResult CallScalarFunction(uint16_t code, const double* args, int count, double& out);

// True for the codes the scalar group computes (if and pi included).
bool IsScalarFunctionCode(uint16_t code);

// The formula's pseudo-random integers, 0..32767.
int FormulaRandom();
void SeedFormulaRandom(uint32_t seed);
