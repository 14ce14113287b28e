-- A 6 x 8 pixel bitmap font for the demo's text (characters 32 to 95;
-- lower-case letters are shown as capitals).
local font = {}

local image = tavrix.image("font")
local FIRST, COLUMNS, CELL_W, CELL_H = 32, 16, 6, 8

function font.print(text, x, y, scale)
    scale = scale or 1
    text = string.upper(tostring(text))
    for i = 1, #text do
        local index = text:byte(i) - FIRST
        if index > 0 and index < 64 then
            tavrix.drawpart(image, (index % COLUMNS) * CELL_W, math.floor(index / COLUMNS) * CELL_H,
                CELL_W, CELL_H, x + (i - 1) * CELL_W * scale, y, 0, scale)
        end
    end
end

function font.width(text, scale)
    return #tostring(text) * CELL_W * (scale or 1)
end

return font
