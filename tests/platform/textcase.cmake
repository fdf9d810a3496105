# Casing of text: the same cases in both builds; under Wine also the portable table against Windows itself.
quorix_add_test(platform_text_case_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextCaseTest.cpp LIBS quorix_core)
quorix_add_test(platform_text_case_agreement_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/TextCaseAgreementTest.cpp
    LIBS quorix_core WINDOWS_ONLY)
