# The eight awards in the order of their index: each name is the award's key
# (visuals/awardtable.cpp), its generated model's base name and its fragment
# stage's. The build files, the asset generator and the bench scripts read
# this list; tst_bundle checks that the program's table agrees with it.
set(TROPHEX_AWARDS champion emmy globe grammy mtv laurel skull world)
# The surface textures the asset generator writes, by base name.
set(TROPHEX_TEXTURES bone carbon globe grammy red steel wood)
