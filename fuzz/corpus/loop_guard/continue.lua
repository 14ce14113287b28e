local s = 0
for i = 1, 6 do
 if i % 2 == 0 then goto continue end
 local x = i
 s = s + x
 ::continue::
end
return s