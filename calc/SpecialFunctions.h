// Special functions behind the statistics and some scalar functions. The
// incomplete functions answer false when the value cannot be computed, so that
// the formula fails instead of showing a wrong number.
#pragma once

double LogGamma(double x);
double Factorial(int n);
double BetaFunction(double z, double w);
bool IncompleteGammaP(double a, double x, double& out);
bool IncompleteGammaQ(double a, double x, double& out);
bool IncompleteBeta(double a, double b, double x, double& out);
// 1 - Ix(a, b), computed without cancellation.
bool IncompleteBetaComplement(double a, double b, double x, double& out);
double KolmogorovProbability(double lambda);
