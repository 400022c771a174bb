%
(standard dialect: N numbers, modal lines, an R-form arc and one arc whose radius cannot reach its end)
N10 G21 G90 G17
N20 G0 X0 Y0
N30 G1 X10 F1000
N40 Y10
N50 G3 X0 Y10 R5
N60 G2 X0 Y0 R4
N70 M30
%
