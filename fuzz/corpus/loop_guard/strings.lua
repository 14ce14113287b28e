-- do
local a = 'do' .. [==[ repeat ]==] --[[ function ]]
return a -- end