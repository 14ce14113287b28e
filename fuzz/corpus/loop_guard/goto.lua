local goto = 1
local t = {goto = 2}
repeat goto = goto + 1 until goto > 3
return function(a, ...) return a end