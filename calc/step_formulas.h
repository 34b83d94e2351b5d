#pragma once

// The formulas of the two steps on plain numbers, with the program's own constants: the steps
// run them on the fields and the record, the uncertainty's derivatives on readings. Every
// intermediate result passes Checked, so a division by zero, an invalid operation or an
// overflow throws ArithmeticFailure exactly where the step fails. A parameter that is a double
// is a recorded value; a long double one is a field's number as converted, unrounded.
namespace vufelor::calc::formula {

// The electrical step: its π is 3.14 and its 2π·1000 Hz is 6280.
long double R0(long double rmax, double re);
long double R12(double r0, double re);
long double Sd(long double diameter);
long double X1k(long double z1k, double re);
long double L(double x1k); // mH
// The Z1k that X1k and L turn into the given inductance: what a curve's fitted coil puts into
// the field, so that the window's L is the coil's.
long double Z1kForL(double lMillihenry, double re);

// The mechanical step: 6.28 for 2π in Cms, 6.283 in Vas, 575 g of air per m^1.5 of Sd.
long double Qms(double r0, double fs, long double f1, long double f2);
long double Qes(double qms, double r0);
long double Qts(double qms, double r0);
long double Cms(double fs, double fsLoaded, double addedMass);
long double Mms(double fs, double fsLoaded, double addedMass);
long double Mmd(double mms, double sd);
long double Vas(double sd, double fs, double mms);

} // namespace vufelor::calc::formula
