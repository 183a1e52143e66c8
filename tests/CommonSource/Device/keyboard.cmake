kalvero_test(test_keyboard_model LABELS s02
  SOURCES Q3MemoryMapTest.cpp DummyKeyboardTest.cpp
  LIBS kv_device)
